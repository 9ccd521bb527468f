# SPDX-License-Identifier: MIT
"""The page in Debian's Firefox ESR, headless, driven over WebDriver BiDi (Firefox's own remote
protocol, no driver package): the dialog laid out from the template in dialog units, with
DejaVu Sans 8 pt measuring 7 x 13 at the desktop's size as in Chromium, and 10.625 Dec -> Bin
giving 1010.101 through the controls.

    firefox_test.py SITE_DIR RESOURCE_SCRIPT
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "process"))
from checks import check, need, summary  # noqa: E402
sys.path.insert(0, os.path.dirname(__file__))
from site_server import serve  # noqa: E402

need("firefox-esr", modules=["websocket"])
from firefox import firefox  # noqa: E402
from template_reading import mul_div, template_controls  # noqa: E402

site, script = sys.argv[1], sys.argv[2]


server = serve(site)
try:
    with firefox() as opened:
        if check(opened is not None, "Firefox's remote protocol answers"):
            bidi, context = opened
            bidi.call("browsingContext.navigate", context=context, wait="complete",
                      url=f"http://127.0.0.1:{server.server_address[1]}/index.html")
            up = False
            for _ in range(300):
                up = bidi.evaluate(context, "(function() { var f = document.querySelector("
                                   "'.numerello-dialog'); return f !== null && !f.hidden; })()")
                if up:
                    break
                time.sleep(0.1)
            if check(up, "the dialog comes up in Firefox"):
                natural = bidi.evaluate(context, "document.querySelector('.numerello-dialog')"
                                                 ".dataset.naturalUnits")
                check(natural == "7x13", f"DejaVu Sans 8 pt measures 7 x 13, as on the desktop: "
                                         f"{natural}")
                units = bidi.evaluate(context, "document.querySelector('.numerello-dialog')"
                                               ".dataset.baseUnits")
                base_x, base_y = (int(v) for v in units.split("x"))
                rectangles = bidi.evaluate(context, """(function() {
                    var client = document.querySelector('.numerello-client').getBoundingClientRect();
                    return Array.from(document.querySelectorAll('.numerello-client .numerello-control'))
                        .map(function(e) { var r = e.getBoundingClientRect();
                            return [r.left - client.left, r.top - client.top, r.width, r.height]; });
                    })()""")
                controls = template_controls(script)
                placed = [[mul_div(x, base_x, 4), mul_div(y, base_y, 8), mul_div(cx, base_x, 4),
                           mul_div(cy, base_y, 8)] for _, _, x, y, cx, cy, _ in controls]
                check(rectangles == placed, f"every control where the template puts it, at "
                                            f"{units}: {rectangles} against {placed}")
                result = bidi.evaluate(context, """(function() {
                    var input = document.querySelector('input[aria-label="Numero da convertire"]');
                    input.value = '10.625';
                    input.dispatchEvent(new Event('input', {bubbles: true}));
                    function pick(group, text) {
                        Array.from(document.querySelectorAll('[role=radiogroup][aria-label="' + group + '"] label'))
                            .find(function(l) { return l.textContent === text; }).querySelector('input').click();
                    }
                    pick('Base di partenza', 'Dec');
                    pick('Base di arrivo', 'Bin');
                    Array.from(document.querySelectorAll('.numerello-client button'))
                        .find(function(b) { return b.textContent === 'Converti'; }).click();
                    return document.querySelector('input[aria-label="Risultato"]').value;
                    })()""")
                check(result == "1010.101", f"10.625 Dec -> Bin gives 1010.101: {result!r}")
finally:
    server.shutdown()
sys.exit(summary())
