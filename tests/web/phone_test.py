# SPDX-License-Identifier: MIT
"""The web page on a phone, in a short window, on any host and offline, in headless Chromium:
the dialog scaled to the screen with text of at least 16 CSS px, every target of at least
24 x 24 CSS px or spaced as WCAG 2.2's 2.5.8 allows, a tap landing where it is aimed, nothing cut
off, the edit boxes' input rules, axe-core at phone and desktop sizes, a page opened as a file,
a server without the .wasm type, and a reload offline from the service worker's cache.

    phone_test.py SITE_DIR
"""

import contextlib
import math
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "process"))
from checks import check, need, summary  # noqa: E402
sys.path.insert(0, os.path.dirname(__file__))
from site_server import UntypedWasmHandler, cached_files, chromium, serve  # noqa: E402

need("chromium", "/usr/bin/chromedriver", modules=["selenium"])
from selenium import webdriver  # noqa: E402
from selenium.common.exceptions import TimeoutException  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402


def shown(driver, seconds=30):
    try:
        WebDriverWait(driver, seconds).until(lambda d: d.execute_script(
            "var f = document.querySelector('.numerello-dialog'); return f !== null && !f.hidden"))
        return True
    except TimeoutException:
        return False


def screen(driver, width, height, scale=1, mobile=False):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": mobile, "maxTouchPoints": 5 if mobile else 1})


def axe(driver, axe_script):
    """axe-core's findings on the page as it is, its script loaded from axe_script."""
    driver.execute_script(open(axe_script, encoding="utf-8").read())
    return driver.execute_async_script("""
        var done = arguments[arguments.length - 1];
        axe.run(document).then(function(r) {
            done(r.violations.map(function(v) { return v.id + ': ' + v.nodes.length; }));
        });""")


def targets(driver):
    """Every control a finger or pointer can activate: [name, left, top, width, height]."""
    return driver.execute_script("""
        return Array.from(document.querySelectorAll('.numerello-dialog input, .numerello-dialog button'))
            .map(function(e) {
                var r = e.getBoundingClientRect();
                var name = e.getAttribute('aria-label') || e.textContent ||
                           (e.closest('label') ? e.closest('label').textContent : e.type);
                return [name, r.left, r.top, r.width, r.height];
            });""")


def target_faults(boxes):
    """WCAG 2.2's 2.5.8: a target of at least 24 x 24, or one whose 24 px circle around its centre
    meets no other target and no other small target's circle."""
    def small(box):
        return box[3] < 24 - 0.01 or box[4] < 24 - 0.01

    def centre(box):
        return box[1] + box[3] / 2, box[2] + box[4] / 2

    faults = []
    for box in boxes:
        if not small(box):
            continue
        cx, cy = centre(box)
        for other in boxes:
            if other is box:
                continue
            if small(other):
                ox, oy = centre(other)
                if math.hypot(cx - ox, cy - oy) < 24 - 0.01:
                    faults.append(f"{box[0]} and {other[0]} closer than 24 px")
            else:
                dx = max(other[1] - cx, 0, cx - (other[1] + other[3]))
                dy = max(other[2] - cy, 0, cy - (other[2] + other[4]))
                if math.hypot(dx, dy) < 12 - 0.01:
                    faults.append(f"{box[0]} within 12 px of {other[0]}")
    return faults


def worker_ready(driver):
    """Whether the page's service worker is active within ten seconds."""
    return driver.execute_async_script("""
        var done = arguments[arguments.length - 1];
        if (!('serviceWorker' in navigator))
            return done(false);
        setTimeout(function() { done(false); }, 10000);
        navigator.serviceWorker.ready.then(function() { done(true); }, function() { done(false); });""")


def settled(driver):
    """After a size change: the page lays the dialog out again in the next animation frame, so
    two frames on, the new layout stands."""
    driver.execute_async_script("""
        var done = arguments[arguments.length - 1];
        requestAnimationFrame(function() { requestAnimationFrame(function() { done(true); }); });""")


def dialog_box(driver):
    return driver.execute_script("""
        var r = document.querySelector('.numerello-dialog').getBoundingClientRect();
        return [r.left + scrollX, r.top + scrollY, r.width, r.height,
                document.documentElement.scrollWidth, document.documentElement.scrollHeight];""")


@contextlib.contextmanager
def browser(directory, handler=None, system_dejavu=True):
    """Chromium on the site in directory, served by a server of its own (with handler, when
    given); yields the driver and the page's address, and ends both."""
    server = serve(directory, handler) if handler else serve(directory)
    driver = chromium(webdriver, Service, system_dejavu=system_dejavu)
    driver.set_script_timeout(30)
    try:
        yield driver, f"http://127.0.0.1:{server.server_address[1]}/index.html"
    finally:
        driver.quit()
        server.shutdown()


class UntypedHandler(UntypedWasmHandler):
    """A host that sends no Content-Type at all, for any file."""

    def guess_type(self, path):
        return ""

    def end_headers(self):
        self._headers_buffer = [h for h in self._headers_buffer
                                if not h.lower().startswith(b"content-type")]
        super().end_headers()


def check_phones_and_desktops(site, axe_script):
    """A phone, a 320 px phone and a zoomed page, the input rules, a short window, a desktop window,
    and offline."""
    with browser(site) as (driver, url):
        # A phone: 375 x 667 CSS px at scale 3, with touch.
        screen(driver, 375, 667, 3, mobile=True)
        driver.get(url)
        check(shown(driver), "the dialog comes up on a phone")
        left, top, width, height, _, _ = dialog_box(driver)
        check(0.8 * 375 <= width <= 375 and left >= 0,
              f"on a phone the dialog spans most of the width and no more: {width:.0f} px at {left:.0f}")
        sizes = driver.execute_script("""
            return Array.from(document.querySelectorAll(
                '.numerello-caption span, .numerello-caption-ok, .numerello-control, .numerello-check span, .numerello-group-box span'))
                .map(function(e) { return parseFloat(getComputedStyle(e).fontSize); });""")
        check(sizes and min(sizes) >= 16, f"every text of the dialog is 16 CSS px or more: {min(sizes)}")
        circles = driver.execute_script("""
            return Array.from(document.querySelectorAll('.numerello-check')).map(function(l) {
                var input = l.querySelector('input'), text = l.querySelector('span');
                return [input.getBoundingClientRect().width, parseFloat(getComputedStyle(text).fontSize)];
            });""")
        check(circles and all(abs(w - f) <= 1 for w, f in circles),
              f"each radio circle as big as its text: {circles[:3]}")
        boxes = targets(driver)
        check(len(boxes) == 12, f"12 targets (2 edits, Converti, 8 radio buttons, OK): {len(boxes)}")
        faults = target_faults(boxes)
        check(not faults, f"every target meets 2.5.8 on a phone: {faults}")
        # A tap on the centre of source "Hex" checks source "Hex" (it checked "Bin" once).
        hex_centre = driver.execute_script("""
            var input = document.querySelector('[role=radiogroup][aria-label="Base di partenza"] input[aria-label="Hex"]')
                     || Array.from(document.querySelectorAll('[role=radiogroup][aria-label="Base di partenza"] label'))
                            .find(function(l) { return l.textContent === 'Hex'; }).querySelector('input');
            input.scrollIntoView({block: 'center'});
            var r = input.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];""")
        for kind in ("touchStart", "touchEnd"):
            driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
                "type": kind, "touchPoints": [] if kind == "touchEnd" else
                [{"x": hex_centre[0], "y": hex_centre[1], "radiusX": 5, "radiusY": 5}]})
        checked = driver.execute_script("""
            var group = document.querySelector('[role=radiogroup][aria-label="Base di partenza"]');
            return Array.from(group.querySelectorAll('label')).filter(function(l) {
                return l.querySelector('input').checked; }).map(function(l) { return l.textContent; });""")
        check(checked == ["Hex"], f"a tap on source Hex checks Hex: {checked}")
        if axe_script:
            violations = axe(driver, axe_script)
            check(not violations, f"axe-core reports nothing on a phone: {violations}")

        # A 320 px phone and a page zoomed to 400 % (a 1280 px window: 320 CSS px): the dialog fits
        # the width, text smaller but legible, and the page never scrolls sideways (WCAG 1.4.10).
        for label, metrics in (("320 px phone", (320, 640, 2, True)), ("400 % zoom", (320, 200, 4, False))):
            screen(driver, *metrics)
            settled(driver)
            left, top, width, height, page_width, page_height = dialog_box(driver)
            smallest = driver.execute_script("""
                return Math.min.apply(null, Array.from(document.querySelectorAll(
                    '.numerello-caption span, .numerello-caption-ok, .numerello-control, .numerello-check span, .numerello-group-box span'))
                    .map(function(e) { return parseFloat(getComputedStyle(e).fontSize); }));""")
            check(left >= 0 and left + width <= 320 and page_width <= 320 and smallest >= 12,
                  f"{label}: the dialog within 320 px ({left:.0f} + {width:.0f}), page {page_width} px "
                  f"wide, text at least 12 px ({smallest})")
        screen(driver, 375, 667, 3, mobile=True)
        settled(driver)

        # The numeral's input rules, as the desktop's, and a phone keyboard's hints.
        attributes = driver.execute_script("""
            var e = document.querySelector('input[aria-label="Numero da convertire"]');
            return [e.maxLength, e.getAttribute('autocapitalize'), e.getAttribute('autocorrect'),
                    e.spellcheck, e.enterKeyHint];""")
        check(attributes == [32767, "off", "off", False, "done"],
              f"the numeral's length limit and keyboard hints: {attributes}")
        pasted = driver.execute_script("""
            var e = document.querySelector('input[aria-label="Numero da convertire"]');
            function paste(text) {
                e.value = '';
                e.focus();
                var data = new DataTransfer();
                data.setData('text/plain', text);
                e.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
                return e.value;
            }
            return [paste('101.1\\n202'), paste('7\\r\\n8'), paste('1'.repeat(40000) + '\\n2').length,
                    paste('1'.repeat(32766) + '\\ud83d\\ude00').length];""")
        check(pasted == ["101.1", "7", 32767, 32766],
              f"a paste keeps its first line, at most 32,767 characters, never half of one: {pasted}")
        # A drop follows the same rules: the browser's own drop (a trusted one, from the DevTools
        # protocol) of two lines into the box keeps the first, where it was dropped.
        box = driver.execute_script("""
            var e = document.querySelector('input[aria-label="Numero da convertire"]');
            e.value = '';
            var r = e.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];""")
        drag = {"items": [{"mimeType": "text/plain", "data": "101.1\n202"}], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            driver.execute_cdp_cmd("Input.dispatchDragEvent",
                                   {"type": kind, "x": box[0], "y": box[1], "data": drag})
        dropped_value = driver.execute_script(
            "return document.querySelector('input[aria-label=\"Numero da convertire\"]').value")
        check(dropped_value == "101.1", f"a drop keeps its first line: {dropped_value!r}")
        # The keyboard's action key is Enter, the dialog's OK: the typed numeral is not lost without a
        # word. The closed page shows it and offers a new start with it.
        numeral = driver.find_element(By.CSS_SELECTOR, 'input[aria-label="Numero da convertire"]')
        numeral.clear()
        numeral.send_keys("10.625")
        numeral.send_keys(Keys.ENTER)
        WebDriverWait(driver, 10).until(
            lambda d: d.find_element(By.ID, "numerello-closed").is_displayed())
        offered = driver.find_element(By.ID, "numerello-closed-numeral").text
        check(offered == "Il numero scritto era: 10.625",
              f"the closed page shows the numeral typed: {offered!r}")
        driver.find_element(By.ID, "numerello-restart-with").click()
        check(shown(driver), "a new start with that numeral brings the dialog up")
        restored = driver.find_element(By.CSS_SELECTOR,
                                       'input[aria-label="Numero da convertire"]').get_attribute("value")
        check(restored == "10.625", f"with the numeral back in its box: {restored!r}")

        # A short window (or a large zoom): nothing is cut off, the page scrolls to every part.
        screen(driver, 1280, 250)
        settled(driver)
        left, top, width, height, page_width, page_height = dialog_box(driver)
        check(top >= 0 and left >= 0 and page_height >= top + height - 0.5,
              f"in a 1280 x 250 window the dialog can be scrolled to, top and bottom: top {top:.0f}, "
              f"height {height:.0f}, page {page_height}")
        faults = target_faults(targets(driver))
        check(not faults, f"every target meets 2.5.8 in a short window: {faults}")
        # The same page in a larger window: the dialog is laid out again, larger.
        before = driver.execute_script("return document.querySelector('.numerello-dialog').dataset.baseUnits")
        screen(driver, 1280, 800)
        settled(driver)
        after = driver.execute_script("return document.querySelector('.numerello-dialog').dataset.baseUnits")
        grown = driver.execute_script(
            "return parseFloat(getComputedStyle(document.querySelector('.numerello-dialog')).fontSize)")
        check(after != before and grown > 16.5,
              f"a larger window lays the dialog out again: units {before} -> {after}, text {grown} px")
        # A desktop window.
        driver.get(url)
        check(shown(driver), "the dialog comes up in a desktop window")
        left, top, width, height, _, _ = dialog_box(driver)
        check(top >= 0 and top + height <= 800, f"in 1280 x 800 the dialog fits: {top:.0f}+{height:.0f}")
        faults = target_faults(targets(driver))
        check(not faults, f"every target meets 2.5.8 on a desktop: {faults}")
        if axe_script:
            violations = axe(driver, axe_script)
            check(not violations, f"axe-core reports nothing on a desktop: {violations}")

        # Offline: once the service worker holds the site, a reload without a network shows the dialog.
        ready = worker_ready(driver)
        check(ready, "the service worker is active after the first visit")
        driver.refresh()  # the page is now controlled by the worker
        check(shown(driver), "the dialog comes up again")
        caches = driver.execute_async_script("""
            var done = arguments[arguments.length - 1];
            caches.keys().then(done);""")
        check(len(caches) == 1 and caches[0].startswith("numerello-"), f"one cache of the site: {caches}")
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        driver.refresh()
        check(shown(driver), "offline, a reload shows the dialog from the cache")
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


def check_a_new_version_replaces_the_cache(site):
    """A new version of the site replaces the old cache: the same site, its worker's cache renamed."""
    with tempfile.TemporaryDirectory() as copy:
        shutil.copytree(site, copy, dirs_exist_ok=True)
        with browser(copy) as (driver, url):
            address = url
            driver.get(address)
            shown(driver)
            check(worker_ready(driver), "the copy's service worker is active")
            worker = os.path.join(copy, "service-worker.js")
            text = open(worker, encoding="utf-8").read() if os.path.exists(worker) else ""
            old = text.split("var CACHE = '", 1)[1].split("'", 1)[0] if "var CACHE = '" in text else ""
            check(old.startswith("numerello-"), f"the site's worker names its cache: {old!r}")
            if old:
                open(worker, "w", encoding="utf-8").write(text.replace(old, "numerello-next-version"))
            names = []
            for _ in range(20 if old else 0):
                driver.get(address)
                shown(driver)
                # What a visit does, at once: the browser compares the worker with the server's.
                names = driver.execute_async_script("""
                    var done = arguments[arguments.length - 1];
                    navigator.serviceWorker.getRegistration()
                        .then(function(r) { return r ? r.update() : null; })
                        .then(function() { return new Promise(function(ok) { setTimeout(ok, 200); }); })
                        .then(function() { return caches.keys(); }).then(done, function() { done([]); });""")
                if names == ["numerello-next-version"]:
                    break
            check(names == ["numerello-next-version"], f"a new version's cache replaces the old: {names}")


def check_untyped_wasm_and_a_file(site):
    """Any host: a server that sends the .wasm untyped still starts the program, and says so only in
    the console; a page opened as a file says, in Italian, how to serve it."""
    with browser(site, UntypedWasmHandler) as (driver, url):
        driver.get(url)
        check(shown(driver), "with .wasm sent as application/octet-stream the dialog comes up")
        said = driver.find_element(By.ID, "numerello-messages").text
        check(said == "", f"and the page shows no message: {said!r}")
        warnings = [e["message"] for e in driver.get_log("browser")
                    if "the program compiled from its bytes" in e["message"]]
        check(warnings, "the compilation from the bytes is told in the console")
        programs = driver.execute_script("""return performance.getEntriesByType('resource')
            .map(function(e) { return e.name.split('/').pop(); })
            .filter(function(n) { return /\\.wasm$/.test(n); })""")
        check(len(programs) == 1, f"and the program is downloaded once: {programs}")
        driver.get("file://" + os.path.abspath(os.path.join(site, "index.html")))
        WebDriverWait(driver, 10).until(
            lambda d: d.find_element(By.ID, "numerello-messages").text != "")
        said = driver.find_element(By.ID, "numerello-messages").text
        check("server web" in said and "python3 -m http.server 8000" in said,
              f"opened as a file, the page says how to serve it: {said!r}")
        loading = driver.find_elements(By.ID, "numerello-loading")
        check(loading and not loading[0].is_displayed(), "and stops saying it is loading")


def check_no_content_type(site):
    """A host that sends no Content-Type at all: the dialog comes up, and where the browser will not
    take the service worker without its type, the page says it will not open offline."""
    with browser(site, UntypedHandler) as (driver, url):
        driver.get(url)
        check(shown(driver), "with no Content-Type at all the dialog comes up")
        try:
            WebDriverWait(driver, 10).until(
                lambda d: "senza rete" in d.find_element(By.ID, "numerello-messages").text)
        except TimeoutException:
            pass
        said = driver.find_element(By.ID, "numerello-messages").text
        offline = worker_ready(driver)
        check(offline or "non si potrà aprire senza rete" in said,
              f"and it has an offline copy or says why not: {said!r}")


def check_without_the_system_font(site):
    """A system without DejaVu Sans: the page downloads the site's copy once, its worker keeps it
    (handed over by the page, which downloaded it before the worker ran), and offline the dialog
    has it too."""
    with browser(site, system_dejavu=False) as (driver, url):
        driver.get(url)
        check(shown(driver), "without the system's DejaVu Sans the dialog comes up")
        fonts = driver.execute_script("""return performance.getEntriesByType('resource')
            .map(function(e) { return e.name.split('/').pop(); })
            .filter(function(n) { return /\\.woff2$/.test(n); })""")
        check(len(fonts) == 1, f"and the site's font is downloaded once: {fonts}")
        units = driver.execute_script(
            "return document.querySelector('.numerello-dialog').dataset.baseUnits")
        check(worker_ready(driver), "the service worker is active")
        stored = []
        for _ in range(50):
            stored = [name for name in cached_files(driver) if name.endswith(".woff2")]
            if stored:
                break
            time.sleep(0.1)
        check(stored == fonts, f"the worker keeps the font the page downloaded: {stored}")
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        driver.refresh()
        check(shown(driver), "offline, the dialog comes up")
        said = driver.find_element(By.ID, "numerello-messages").text
        offline_units = driver.execute_script(
            "return document.querySelector('.numerello-dialog').dataset.baseUnits")
        check(said == "" and offline_units == units,
              f"offline, in DejaVu Sans ({units}): {offline_units}, {said!r}")


def check_without_any_font(site):
    """A host without the font, on a system without it: the dialog comes up in another face, and the
    page says so."""
    with tempfile.TemporaryDirectory() as copy:
        shutil.copytree(site, copy, dirs_exist_ok=True)
        for name in os.listdir(copy):
            if name.startswith("DejaVuSans-") and name.endswith(".woff2"):
                os.remove(os.path.join(copy, name))
        with browser(copy, system_dejavu=False) as (driver, url):
            driver.get(url)
            check(shown(driver), "without its font the dialog comes up")
            said = driver.find_element(By.ID, "numerello-messages").text
            check("DejaVu Sans non si è potuto caricare" in said,
                  f"and the page says the font is missing: {said!r}")


def main():
    site = sys.argv[1]
    axe_script = os.environ.get("NUMERELLO_AXE")
    check_phones_and_desktops(site, axe_script)
    check_a_new_version_replaces_the_cache(site)
    check_untyped_wasm_and_a_file(site)
    check_no_content_type(site)
    check_without_the_system_font(site)
    check_without_any_font(site)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
