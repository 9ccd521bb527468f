# SPDX-License-Identifier: MIT
"""The page in Debian's Firefox ESR, headless, driven over WebDriver BiDi (Firefox's own remote
protocol, no driver package): the dialog laid out from the template in dialog units, with
DejaVu Sans 8 pt measuring 7 x 13 at the desktop's size as in Chromium, and 10.625 Dec -> Bin
giving 1010.101 through the controls.

    firefox_test.py SITE_DIR RESOURCE_SCRIPT
"""

import json
import os
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "process"))
from checks import check, need, summary  # noqa: E402
sys.path.insert(0, os.path.dirname(__file__))
from site_server import serve  # noqa: E402

need("firefox-esr", modules=["websocket"])
import websocket  # noqa: E402

from template_reading import mul_div, template_controls  # noqa: E402

site, script = sys.argv[1], sys.argv[2]


class Bidi:
    def __init__(self, url):
        # Firefox refuses a WebSocket handshake that carries an Origin header.
        self.socket = websocket.create_connection(url, suppress_origin=True, timeout=30)
        self.next_id = 0

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if message.get("type") == "error":
                    raise RuntimeError(f"{method}: {message.get('message')}")
                return message["result"]

    def evaluate(self, context, expression):
        result = self.call("script.evaluate", expression=expression, awaitPromise=True,
                           target={"context": context}, resultOwnership="none")
        if result.get("type") == "exception":
            raise RuntimeError(result["exceptionDetails"]["text"])
        return unwrap(result["result"])


def unwrap(value):
    kind = value.get("type")
    if kind == "array":
        return [unwrap(v) for v in value["value"]]
    if kind in ("undefined", "null"):
        return None
    return value.get("value")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


server = serve(site)
port = free_port()
with tempfile.TemporaryDirectory() as profile:
    firefox = subprocess.Popen(
        ["firefox-esr", "--headless", "--no-remote", "--profile", profile,
         "--remote-debugging-port", str(port), "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        env={**os.environ, "MOZ_CRASHREPORTER_DISABLE": "1"})
    try:
        bidi = None
        for _ in range(300):
            try:
                bidi = Bidi(f"ws://127.0.0.1:{port}/session")
                break
            except (OSError, websocket.WebSocketException):
                time.sleep(0.1)
        if check(bidi is not None, "Firefox's remote protocol answers"):
            bidi.call("session.new", capabilities={})
            context = bidi.call("browsingContext.getTree")["contexts"][0]["context"]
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
            bidi.call("session.end")
    finally:
        firefox.terminate()
        try:
            firefox.wait(timeout=20)
        except subprocess.TimeoutExpired:
            firefox.kill()
        server.shutdown()
sys.exit(summary())
