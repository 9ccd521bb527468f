# SPDX-License-Identifier: MIT
"""The explanation panel ("Perché?") of the page, in headless Chromium or Firefox: random requests
typed into the dialog, each panel's figures held against the command line's --json and
--explain for the same requests (every figure: the numeral as shown, the values, the 64 bits and
their names, the class, the difference, the digits written and cut, worked out here again from
the hexadecimal form), hostile numerals shown as text; no byte of the panel before its first
opening; the layout at 320 CSS px and at a desktop's size, in the light and the dark scheme;
the keyboard; axe-core with the panel open; and the panel opening offline once used.

    panel_test.py chromium|firefox SITE_DIR CONVERTER
"""

import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "process"))
from checks import check, need, summary  # noqa: E402
sys.path.insert(0, os.path.dirname(__file__))
from site_server import UntypedWasmHandler, serve  # noqa: E402

browser, site, converter = sys.argv[1], sys.argv[2], sys.argv[3]
if browser == "chromium":
    need("chromium", "/usr/bin/chromedriver", modules=["selenium"])
else:
    need("firefox-esr", modules=["websocket"])

# In the page: the dialog driven as a user drives it, and the panel read back. Each call is the
# body of an async function.
HELPERS = r"""
window.t = window.t || {
  sleep: (ms) => new Promise((r) => setTimeout(r, ms)),
  until: async function (test, ms) {
    for (let waited = 0; waited < (ms || 20000); waited += 50) {
      const value = await test();
      if (value) return value;
      await t.sleep(50);
    }
    throw new Error('timed out: ' + test);
  },
  shown: () => {
    const f = document.querySelector('.numerello-dialog');
    return f !== null && !f.hidden;
  },
  radio: (group, text) =>
    Array.from(document.querySelectorAll('[role=radiogroup][aria-label="' + group + '"] label'))
      .find((l) => l.textContent === text).querySelector('input'),
  request: function (numeral, from, to) {
    const input = document.querySelector('input[aria-label="Numero da convertire"]');
    input.value = numeral;
    input.dispatchEvent(new Event('input', {bubbles: true}));
    if (from) t.radio('Base di partenza', from).click();
    if (to) t.radio('Base di arrivo', to).click();
    Array.from(document.querySelectorAll('.numerello-client button'))
      .find((b) => b.textContent === 'Converti').click();
  },
  panelBytes: () => performance.getEntriesByType('resource')
      .filter((e) => /numerello-panel-/.test(e.name)).length +
    document.querySelectorAll('script[src*="numerello-panel"]').length,
  read: function () {
    const panel = document.getElementById('numerello-why');
    const fact = (name) => {
      const e = panel.querySelector('[data-fact="' + name + '"]');
      return e === null ? null : e.textContent;
    };
    const names = ['input', 'value_shortest', 'numerello_reads_back', 'value_exact', 'value_hex',
                   'class', 'difference', 'decimal', 'output', 'cut_digits', 'value_stays'];
    const read = {};
    names.forEach((n) => { read[n] = fact(n); });
    const bits = Array.from(panel.querySelectorAll('.numerello-why-bit'));
    read.bits = bits.map((b) => b.textContent).join('');
    read.bit_names = bits.map((b) => b.getAttribute('aria-label'));
    read.groups = Array.from(panel.querySelectorAll('.numerello-why-group-label'))
      .map((g) => g.textContent);
    read.headers = Array.from(panel.querySelectorAll('th[scope=row]')).map((h) => h.textContent);
    read.text = panel.textContent;
    read.markup = panel.querySelectorAll('img, b, i, script').length;
    return read;
  },
  fits: function () {
    const panel = document.getElementById('numerello-why').getBoundingClientRect();
    const boxes = Array.from(document.querySelectorAll('#numerello-why .numerello-why-bit'))
      .map((b) => b.getBoundingClientRect());
    const tops = (group) => new Set(Array.from(document.querySelectorAll(
      '[data-group=' + group + '] .numerello-why-bit')).map((b) => Math.round(b.getBoundingClientRect().top))).size;
    const groupTop = (group) => Math.round(document.querySelector('[data-group=' + group + ']').getBoundingClientRect().top);
    return {
      width: window.innerWidth,
      overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
      inside: boxes.every((r) => r.left >= panel.left && r.right <= panel.right),
      significandLines: tops('mantissa'),
      exponentLines: tops('esponente'),
      signBesideExponent: groupTop('segno') === groupTop('esponente'),
      wide: Array.from(document.querySelectorAll('body *'))
        .filter((e) => e.getBoundingClientRect().right > document.documentElement.clientWidth + 0.5)
        .slice(0, 3).map((e) => e.tagName + '.' + e.className + (e.dataset.fact || '')),
    };
  },
};
"""

SOURCES = {"dec": ("Dec", 0), "hex": ("Hex", 1), "bin": ("Bin", 2), "oct": ("Oct", 3)}
TARGETS = {"bin": ("Bin", 0), "hex": ("Hex", 1), "oct": ("Oct", 2), "dec": ("Dec", 3)}
HOSTILE = ["<img src=x onerror=alert(1)>", "\u202e12\u2066", "1\u200b0", '"1"\\', "<b>1</b>"]
PIECES = ["0", "1", "7", "9", "A", "f", "G", ".", "10.625", "0.1", "255", "FF.8", "1" * 70,
          "0." + "0" * 320 + "1", "9" * 400, "è", " ", "1.0000001", "0.3"]


class Chromium:
    def __init__(self):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from site_server import chromium
        self.driver = chromium(webdriver, Service, window="1280,900")
        self.driver.set_script_timeout(120)

    def get(self, url):
        self.driver.get(url)

    def run(self, body):
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];" + HELPERS +
            "(async function () {" + body + "})().then(done, (e) => done({error: String(e)}));")

    def viewport(self, width, height):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 500})

    def scheme(self, name):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": name}]})

    def alt_p(self):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        ActionChains(self.driver).key_down(Keys.ALT).send_keys("p").key_up(Keys.ALT).perform()

    def key(self, key):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).send_keys(key).perform()

    def close(self):
        self.driver.quit()


class Firefox:
    def __init__(self):
        from firefox import firefox
        self.opened = firefox()
        started = self.opened.__enter__()
        if started is None:
            raise RuntimeError("Firefox's remote protocol never answered")
        self.bidi, self.context = started

    def get(self, url):
        self.bidi.call("browsingContext.navigate", context=self.context, wait="complete", url=url)

    def run(self, body):
        return self.bidi.evaluate(
            self.context, "(async function () {" + HELPERS + body + "})()"
            ".then((v) => JSON.stringify(v === undefined ? null : v), (e) => JSON.stringify({error: String(e)}))")

    def viewport(self, width, height):
        self.bidi.call("browsingContext.setViewport", context=self.context,
                       viewport={"width": width, "height": height})

    def close(self):
        self.opened.__exit__(None, None, None)


def run(page, body):
    value = page.run(body)
    if isinstance(page, Firefox):
        value = json.loads(value)
    if isinstance(value, dict) and set(value) == {"error"}:
        raise RuntimeError(value["error"])
    return value


def expected_facts(requests):
    """The command line's --json and --explain lines for one start's requests, in order."""
    lines = "".join(f"{f}\t{t}\t{n}\n" for f, t, n in requests)
    answers = []
    for form in ("--json", "--explain"):
        result = subprocess.run([converter, form, "--batch"], input=lines.encode(),
                                capture_output=True, timeout=60)
        answers.append(result.stdout.decode())
    facts = [json.loads(line) for line in answers[0].splitlines()]
    texts = answers[1].split("\n\n")
    return list(zip(facts, texts))


def bits_of(ieee):
    significand = int(ieee["significand"], 16)
    return f"{ieee['sign']}{ieee['exponent_biased']:011b}{significand:052b}"


def bit_name(place, bit):
    if place == 63:
        return f"bit 63, il segno: {bit}"
    return f"bit {place} {'dell' + chr(39) + 'esponente' if place >= 52 else 'della mantissa'}: {bit}"


def fraction_digits(value_hex, base):
    """Every fraction digit of the double in base 2, 8 or 16, worked out from its hexadecimal form
    (Python's own reading of it) in exact rational arithmetic."""
    rest = Fraction(float.fromhex(value_hex))
    rest -= int(rest)
    digits = ""
    while rest:
        rest *= base
        digit = int(rest)
        digits += "0123456789ABCDEF"[digit]
        rest -= digit
    return digits


def check_request(number, request, read, facts, text):
    """One panel against the command line's facts of the same request."""
    what = f"request {number} {request!r}"
    shown_input = text.split("\n", 1)[0].split('"', 1)[1].rsplit('", ', 1)[0]
    check(read["input"] == shown_input,
          f"{what}: the numeral shown as the command line shows it: {read['input']!r} against {shown_input!r}")
    check(read["markup"] == 0, f"{what}: the numeral shows as text, never markup")
    check(read["output"] == facts["output"], f"{what}: the result {read['output']!r}, {facts['output']!r}")
    check(read["decimal"] == facts["decimal"], f"{what}: the decimal text {read['decimal']!r}")
    if facts.get("error"):
        check(read["value_stays"] == facts["value_stays"] and read["bits"] == "",
              f"{what}: a failed read, the value kept {read['value_stays']!r}")
        if facts["error"]["kind"] == "character":
            said = text.split("\nread:", 1)[1].split(", '", 1)[1].split("' (U+", 1)[0]
            code = f"(U+{facts['error']['code_point']:04X})"
            check(f"il carattere {facts['error']['position']}, '{said}' {code}" in read["text"],
                  f"{what}: the failing character named as the command line names it ({said!r} {code})")
        return
    for name in ("value_shortest", "numerello_reads_back", "value_exact", "value_hex"):
        check(read[name] == facts[name], f"{what}: {name} {read[name]!r} against {facts[name]!r}")
    ieee = facts["ieee754"]
    bits = bits_of(ieee)
    check(read["bits"] == bits, f"{what}: the 64 bits {read['bits']} against {bits}")
    names = [bit_name(63 - i, bits[i]) for i in range(64)]
    check(read["bit_names"] == names, f"{what}: each bit box named by its place and value")
    check(read["groups"][1].startswith(f"esponente {ieee['exponent_biased']}") and
          read["groups"][2] == f"mantissa {ieee['significand']}", f"{what}: the groups {read['groups']}")
    check(read["class"] == {"normal": "normale", "subnormal": "subnormale", "zero": "zero"}[ieee["class"]],
          f"{what}: the class {read['class']!r} of {ieee['class']}")
    if "exact" in facts:
        check(read["difference"] == facts["difference"],
              f"{what}: numeral - double {read['difference']!r} against {facts['difference']!r}")
    if "fraction_digits_full" in facts:
        base = {"binary": 2, "octal": 8, "hexadecimal": 16}[facts["to"]]
        full = fraction_digits(facts["value_hex"], base)
        written = facts["output"].split(".")[1] if facts["fraction_digits_full"] else ""
        cut = read["cut_digits"] or ""
        check(len(full) == facts["fraction_digits_full"] and
              (written + cut == full if facts["cut"] else cut == "" and written in (full, "0")),
              f"{what}: the digits written {written!r} and cut {cut!r}, of {full!r}")


def random_round(rng, start_with_none):
    """One start's requests: bases as a user leaves them (none until a group is first set)."""
    requests, source, target = [], None, None
    for i in range(12):
        if not (start_with_none and i < 2) or rng.random() < 0.3:
            source = rng.choice(list(SOURCES)) if source is None or rng.random() < 0.4 else source
        if not (start_with_none and i < 1) or rng.random() < 0.3:
            target = rng.choice(list(TARGETS)) if target is None or rng.random() < 0.4 else target
        if rng.random() < 0.2:
            numeral = rng.choice(HOSTILE)
        else:
            numeral = "".join(rng.choice(PIECES) for _ in range(rng.randint(1, 3)))
        requests.append((source or "none", target or "none", numeral))
    return requests


def check_round(page, url, requests, first, open_at):
    """One start's requests; the panel first opened at request open_at, after the page kept
    those before it (which the panel then replays on its fields)."""
    page.get(url)
    run(page, "await t.until(t.shown); return true;")
    if first:
        # Nor by the service worker, once installed.
        fetched = run(page, """await navigator.serviceWorker.ready;
            let kept = 0;
            for (const name of await caches.keys())
              kept += (await (await caches.open(name)).keys())
                .filter((k) => /numerello-panel-/.test(k.url)).length;
            return [t.panelBytes(), kept];""")
        check(fetched == [0, 0], "no byte of the panel is fetched before it is first opened, by "
                                 f"the page or its service worker: {fetched}")
    expected = expected_facts(requests)
    for number, (request, (facts, text)) in enumerate(zip(requests, expected)):
        source, target, numeral = request
        from_label = SOURCES[source][0] if source != "none" else None
        to_label = TARGETS[target][0] if target != "none" else None
        body = f"t.request({json.dumps(numeral)}, {json.dumps(from_label)}, {json.dumps(to_label)});"
        if number < open_at:
            run(page, body + "return true;")
            continue
        if number == open_at:
            body += """
                const open = document.getElementById('numerello-why-open');
                open.click();
                await t.until(() => document.querySelector('#numerello-why table'));
                if (open.getAttribute('aria-expanded') !== 'true') throw new Error('not expanded');"""
        body += "return t.read();"
        read = run(page, body)
        check_request(number, request, read, facts, text)


def check_layouts(page, chromium):
    """With a long value open: at 320 CSS px and at a desktop's size, in both schemes."""
    sizes = [(320, 700), (1280, 900)]
    for width, height in sizes:
        page.viewport(width, height)
        fits = run(page, "await t.sleep(1500); return t.fits();")
        check(fits["width"] == width and fits["overflow"] <= 0 and fits["inside"],
              f"at {width} px the panel fits the page, every bit box inside it: {fits}")
        if width == 320:
            check(fits["significandLines"] > 1, f"at 320 px the significand's boxes wrap: {fits}")
        else:
            check(fits["significandLines"] <= 2 and fits["exponentLines"] == 1 and fits["signBesideExponent"],
                  f"at {width} px the sign and the exponent stand on one line, the significand on "
                  f"two at most: {fits}")
    if not chromium:
        return
    axe = os.environ.get("NUMERELLO_AXE")
    script = open(axe, encoding="utf-8").read() if axe else None
    for scheme in ("light", "dark"):
        page.scheme(scheme)
        for width, height in sizes:
            page.viewport(width, height)
            if script is None:
                continue
            violations = page.driver.execute_async_script(script + """
                const done = arguments[arguments.length - 1];
                axe.run(document).then((r) => done(r.violations.map((v) => v.id + ': ' +
                    v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join(', '))));""")
            check(not violations, f"axe-core finds nothing with the panel open, {scheme}, {width} px: "
                                  f"{violations}")
    page.scheme("light")


def check_keyboard(page):
    """Escape closes the panel; Alt+P from inside the dialog opens it with the focus on its
    heading, in the landmark it names; Escape takes the focus back to the dialog."""
    run(page, "document.getElementById('numerello-why-heading').focus(); return true;")
    page.key("\ue00c")
    closed = run(page, """const open = document.getElementById('numerello-why-open');
        return [document.getElementById('numerello-why').hidden, open.getAttribute('aria-expanded'),
                document.activeElement !== document.body &&
                !document.getElementById('numerello-why').contains(document.activeElement)];""")
    check(closed == [True, "false", True], f"Escape closes the panel, the focus back out of it: {closed}")
    run(page, """document.querySelector('input[aria-label="Numero da convertire"]').focus();
                 return true;""")
    page.alt_p()
    state = run(page, """await t.until(() => !document.getElementById('numerello-why').hidden);
        await t.sleep(200);
        return [document.activeElement.id, document.activeElement.tagName,
                document.getElementById('numerello-why').getAttribute('aria-labelledby'),
                document.getElementById('numerello-why-heading').textContent];""")
    check(state == ["numerello-why-heading", "H2", "numerello-why-heading", "Perché?"],
          f"Alt+P opens the panel with its heading focused, the landmark named by it: {state}")
    page.key("\ue00c")
    back = run(page, "return document.activeElement.getAttribute('aria-label');")
    check(back == "Numero da convertire", f"Escape takes the focus back to the dialog: {back}")
    page.alt_p()  # open again, for what follows
    run(page, "await t.until(() => !document.getElementById('numerello-why').hidden); return true;")


def check_untyped_host(page):
    """On a host that sends the .wasm untyped (application/octet-stream), the panel opens too."""
    server = serve(site, UntypedWasmHandler)
    try:
        page.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
        read = run(page, """await t.until(t.shown);
            t.request('0.1', 'Dec', 'Bin');
            document.getElementById('numerello-why-open').click();
            await t.until(() => document.querySelector('#numerello-why table'));
            return t.read();""")
        check(read["output"] == "0.000110011001100" and len(read["cut_digits"] or "") == 40,
              f"on a host that sends the .wasm untyped the panel opens: {read['output']!r} {read['cut_digits']!r}")
    finally:
        server.shutdown()
        server.server_close()


def check_missing_program(page):
    """A site without the panel's program (a partial upload): the panel says, in Italian, that it
    could not be loaded, and the dialog goes on."""
    with tempfile.TemporaryDirectory() as partial:
        shutil.copytree(site, partial, dirs_exist_ok=True)
        for name in os.listdir(partial):
            if re.fullmatch(r"numerello-panel-[0-9a-f]{12}\.wasm(\.gz|\.br)?", name):
                os.remove(os.path.join(partial, name))
        server = serve(partial)
        try:
            page.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
            said = run(page, """await t.until(t.shown);
                t.request('10.625', 'Dec', 'Bin');
                document.getElementById('numerello-why-open').click();
                await t.until(() => document.getElementById('numerello-messages').textContent);
                t.request('0.5', 'Dec', 'Bin');
                return [document.getElementById('numerello-messages').textContent,
                        document.getElementById('numerello-why').hidden,
                        document.querySelector('input[aria-label="Risultato"]').value];""")
            check(said[0].startswith("numerello: la spiegazione non si è potuta caricare (") and
                  said[1] is True and said[2] == "0.1",
                  f"without the panel's program the page says so and the dialog goes on: {said}")
        finally:
            server.shutdown()
            server.server_close()


def check_offline(page, url, server):
    """Once used, the panel opens without a network: from the service worker's cache."""
    page.get(url)
    stored = run(page, """
        await t.until(t.shown);
        await navigator.serviceWorker.ready;
        return await t.until(async () => {
          const names = await caches.keys();
          for (const name of names) {
            const keys = await (await caches.open(name)).keys();
            const panel = keys.filter((k) => /numerello-panel-/.test(k.url));
            if (panel.length === 2) return panel.map((k) => k.url.split('/').pop());
          }
          return null;
        });""")
    check(stored, f"the panel's script and program are kept for offline use: {stored}")
    server.shutdown()
    server.server_close()  # refused from now on, not left unanswered
    page.get(url)
    read = run(page, """await t.until(t.shown);
        t.request('10.625', 'Dec', 'Bin');
        document.getElementById('numerello-why-open').click();
        await t.until(() => document.querySelector('#numerello-why table'));
        return t.read();""")
    check(read["output"] == "1010.101" and read["value_hex"] == "0x1.54p+3",
          f"offline, the panel opens and explains 10.625: {read['output']!r}")


def main():
    rng = random.Random(37)
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    page = Chromium() if browser == "chromium" else Firefox()
    try:
        check_round(page, url, random_round(rng, True), first=True, open_at=0)
        # Opened late, after the same request twice in a row (kept once) among the others, at a
        # failed read: the value it keeps is the replayed requests' last good read's.
        later = random_round(rng, True)
        later.insert(3, later[2])
        later[4] = ("dec", "bin", "10.625")
        later[6] = ("dec", "bin", "1x")
        check_round(page, url, later, first=False, open_at=6)
        # A long value: a subnormal, whose expansions are folded.
        run(page, "t.request('0.' + '0'.repeat(322) + '5', 'Dec', 'Bin'); return true;")
        folded = run(page, """return ['input', 'value_exact', 'cut_digits', 'value_hex'].map((name) =>
            document.querySelector('#numerello-why [data-fact=' + name + ']').closest('details') !== null);""")
        check(folded == [True, True, True, False],
              f"the subnormal's numeral, exact value and cut digits are folded, its short forms not: {folded}")
        check_layouts(page, browser == "chromium")
        if browser == "chromium":
            check_keyboard(page)
        check_untyped_host(page)
        check_missing_program(page)
        check_offline(page, url, server)
        if browser == "chromium":
            # (but the partial upload's missing program, which check_missing_program asks for)
            errors = [e["message"] for e in page.driver.get_log("browser") if e["level"] == "SEVERE"
                      and not re.search(r"numerello-panel-[0-9a-f]{12}\.wasm - .* 404", e["message"])]
            check(not errors, f"no errors in the browser's console: {errors}")
    finally:
        page.close()
        server.shutdown()
    return summary()


if __name__ == "__main__":
    sys.exit(main())
