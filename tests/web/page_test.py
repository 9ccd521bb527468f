# SPDX-License-Identifier: MIT
"""The dialog in a web page, in headless Chromium: geometry against the resource script in dialog
units, conversions through the controls, the keyboard, the end of the program and a new start,
and what the accessibility tree shows. Serves the site from a local server of its own.

    page_test.py SITE_DIR RESOURCE_SCRIPT [SCREENSHOT]

With SCREENSHOT, the page after its first conversion is saved there as PNG.
"""

import gzip
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "process"))
from checks import check, need, summary  # noqa: E402
sys.path.insert(0, os.path.dirname(__file__))
from site_server import chromium, serve  # noqa: E402
from template_reading import mul_div, template_controls  # noqa: E402

need("chromium", "/usr/bin/chromedriver", modules=["selenium", "brotli"])
from selenium import webdriver  # noqa: E402
from selenium.common.exceptions import TimeoutException  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402
import brotli  # noqa: E402


class Page:
    """The page in Chromium, served by a local server of its own, and what reads and drives it."""

    def __init__(self, site):
        self.server = serve(site)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/index.html"
        self.driver = chromium(webdriver, Service)
        self.wait = WebDriverWait(self.driver, 30)

    def close(self):
        self.driver.quit()
        self.server.shutdown()

    def start_page(self):
        self.driver.get(self.url)
        self.shown()

    def shown(self):
        self.wait.until(lambda d: d.execute_script(
            "var f = document.querySelector('.numerello-dialog'); return f !== null && !f.hidden"))

    def by_name(self, name):
        return self.driver.find_element(By.CSS_SELECTOR, f'input[aria-label="{name}"]')

    def radio(self, group, text):
        return self.driver.find_element(
            By.XPATH, f'//*[@role="radiogroup"][@aria-label="{group}"]//label[span="{text}"]/input')

    def converti(self):
        return self.driver.find_element(By.XPATH, '//button[text()="Converti"]')

    def focused(self):
        """What has the focus: an edit box's name, a button's text, or group/text of a radio."""
        return self.driver.execute_script("""
            var e = document.activeElement;
            if (e.type === 'radio')
                return e.closest('[role=radiogroup]').getAttribute('aria-label') + '/' +
                       e.parentElement.textContent;
            return e.getAttribute('aria-label') || e.textContent;""")

    def convert(self, numeral, source, target):
        field = self.by_name("Numero da convertire")
        field.clear()
        field.send_keys(numeral)
        if source:
            self.radio("Base di partenza", source).click()
        self.radio("Base di arrivo", target).click()
        self.converti().click()
        return self.by_name("Risultato").get_attribute("value")

    def live_region_says(self, text):
        try:
            WebDriverWait(self.driver, 5).until(lambda d: d.execute_script(
                "var s = document.querySelector('.numerello-dialog [role=status]');"
                "return s !== null && s.textContent") in (text, text + "\u00a0"))
            return True
        except TimeoutException:
            return False

    def axe_violations(self):
        """axe-core's findings on the page as it is (its script loaded once before)."""
        return self.driver.execute_async_script("""
            var done = arguments[arguments.length - 1];
            axe.run(document).then(function(r) {
                done(r.violations.map(function(v) { return v.id + ': ' + v.nodes.length; }));
            });""")

    def closed_line_shown(self):
        try:
            WebDriverWait(self.driver, 10).until(lambda d: d.find_element(
                By.ID, "numerello-closed").is_displayed() and d.find_element(
                By.ID, "numerello-closed-line").text != "")
        except TimeoutException:
            return False
        return (self.driver.find_element(By.ID, "numerello-closed-line").text == "Numerello è stato chiuso."
                and not self.driver.find_elements(By.CSS_SELECTOR, ".numerello-dialog"))


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    x, y = luminance(a) + 0.05, luminance(b) + 0.05
    return max(x, y) / min(x, y)


def rgb(css):
    return tuple(int(v) for v in re.findall(r"\d+", css)[:3])


def value(node, key):
    return node.get(key, {}).get("value")

def roledescription(node):
    return next((value(p, "value") for p in node.get("properties", [])
                 if p.get("name") == "roledescription"), None)


def check_start(page, site):
    """The page starts: its title, font, program download and icon."""
    page.start_page()
    loaded_to_dialog = page.driver.execute_script("return window.numerelloShownAfter")
    check(page.driver.title == "Numerello", f"the page's title is the caption, not {page.driver.title!r}")
    check(page.driver.find_element(By.CSS_SELECTOR, ".numerello-caption span").text == "Numerello",
          "the dialog's title bar shows the caption")
    check(page.driver.execute_script("""return Array.from(document.fonts).some(function(f) {
              return f.family.indexOf('DejaVu Sans') >= 0 && f.status === 'loaded'; })"""),
          "the site's DejaVu Sans is loaded")
    # The program and the font are each fetched once, and the program's download began before
    # the loader ran (the page's first script starts it).
    fetched = page.driver.execute_script("""return performance.getEntriesByType('resource').map(
        function(e) { return [e.name.split('/').pop(), e.startTime]; })""")
    names = sorted(name for name, _ in fetched)
    # Under names with their contents' hash, the ones in the site.
    program = [n for n in names if re.fullmatch(r"numerello-[0-9a-f]{12}\.wasm", n)]
    font = [n for n in names if re.fullmatch(r"DejaVuSans-[0-9a-f]{12}\.woff2", n)]
    check(len(program) == 1 and all(os.path.exists(os.path.join(site, n)) for n in program),
          f"the program is fetched once, by its hashed name: {names}")
    # The system has DejaVu Sans (the site's copy is cut from it): the page takes the system's.
    check(not font, f"with DejaVu Sans on the system, the site's copy is not fetched: {names}")
    check(page.driver.find_element(By.ID, "numerello-messages").text == "" and
          not page.driver.find_elements(By.ID, "numerello-stuck"),
          "a page that starts shows no message, and its line for blocked scripts is gone")
    check("numerello.png" not in names,
          f"the favicon is not fetched during the start (the program draws it): {names}")
    started = page.driver.execute_script("return window.numerelloStarted")
    check(all(at < started for name, at in fetched if name in program),
          f"the program's download begins before the loader runs ({started:.1f} ms): {fetched}")
    # Drawn when the browser is next idle, after the dialog is up.
    try:
        WebDriverWait(page.driver, 5).until(lambda d: d.execute_script(
            "return document.querySelector('link[rel=icon]').href").startswith("data:image/png"))
        favicon_drawn = True
    except TimeoutException:
        favicon_drawn = False
    check(favicon_drawn, "the favicon is the icon from the resources")
    return loaded_to_dialog


def check_geometry(page, script):
    """Every control where the template puts it, in dialog units of the page's font."""
    # Geometry: every control where the template puts it, in dialog units of the page's font.
    units = page.driver.find_element(By.CSS_SELECTOR, ".numerello-dialog").get_attribute(
        "data-base-units")
    base_x, base_y = (int(v) for v in units.split("x"))
    natural = page.driver.find_element(By.CSS_SELECTOR, ".numerello-dialog").get_attribute(
        "data-natural-units")
    check(natural == "7x13", f"base units of DejaVu Sans 8 pt are 7 x 13 at the desktop's size, "
                             f"as on the desktop, not {natural}")
    rectangles = page.driver.execute_script("""
        var client = document.querySelector('.numerello-client').getBoundingClientRect();
        var list = [[client.width, client.height]];
        document.querySelectorAll('.numerello-client .numerello-control').forEach(function(e) {
            var r = e.getBoundingClientRect();
            list.push([r.left - client.left, r.top - client.top, r.width, r.height]);
        });
        return list;""")
    check(rectangles[0] == [mul_div(136, base_x, 4), mul_div(166, base_y, 8)],
          f"the client area is 136 x 166 dialog units: {rectangles[0]}")
    controls = template_controls(script)
    check(len(controls) == 14 and len(rectangles) == 15,
          f"one element per control: {len(controls)} in the script, {len(rectangles) - 1} shown")
    for control, rectangle in zip(controls, rectangles[1:]):
        statement, text, x, y, cx, cy, _ = control
        expected = [mul_div(x, base_x, 4), mul_div(y, base_y, 8), mul_div(cx, base_x, 4),
                    mul_div(cy, base_y, 8)]
        check(rectangle == expected, f"{statement} {text!r} at {rectangle}, not {expected}")
    return controls


def check_conversions(page, screenshot):
    """Conversions through the controls, and what a screen reader hears of each."""
    # Conversions through the controls.
    check(page.convert("10.625", "Dec", "Bin") == "1010.101", "10.625 Dec -> Bin is 1010.101")
    if screenshot:
        page.driver.find_element(By.TAG_NAME, "body").click()  # no focus ring in the picture
        check(page.driver.save_screenshot(screenshot), f"the screenshot is saved in {screenshot}")
    # What a screen reader hears after each Converti: the result, in a polite live region; the
    # same result again is said again: the region is emptied first, and the text differs from
    # the one before by a trailing no-break space (a screen reader drops a repeated text).
    check(page.live_region_says("Risultato 1010.101"), "the live region carries the result")
    before = page.driver.execute_script(
        "return document.querySelector('.numerello-dialog [role=status]').textContent")
    page.driver.execute_script("""
        var s = document.querySelector('.numerello-dialog [role=status]');
        window.liveTexts = [];
        new MutationObserver(function() { window.liveTexts.push(s.textContent); })
            .observe(s, {childList: true, characterData: true, subtree: true});""")
    page.converti().click()
    check(page.live_region_says("Risultato 1010.101"), "the same result is announced again")
    texts = page.driver.execute_script("return window.liveTexts")
    check(texts[:1] == [""] and len(texts) > 1 and texts[-1] != before and
          texts[-1].rstrip("\u00a0") == "Risultato 1010.101",
          f"the live region is emptied, then given the same result in another text: "
          f"{before!r}, {texts}")
    check(page.convert("FF.8", "Hex", "Dec") == "255.500000", "FF.8 Hex -> Dec is 255.500000")
    check(page.live_region_says("Risultato 255.500000"), "the live region carries the new result")
    check(page.convert("0.1", "Dec", "Hex") == "0.1999999999999A", "0.1 Dec -> Hex is 0.1999999999999A")
    check(page.convert("12.5.1", "Dec", "Oct") == "Errore", "a second point fails the read: Errore")


def check_keyboard(page, controls):
    """The keyboard: Tab and Shift+Tab, the arrows in a radio group, Enter on Converti."""
    # Tab and Shift+Tab over the tab stops, in template order.
    labels = {0: "Numero da convertire", 1: "Risultato"}
    expected_order = []
    for index, (statement, text, *_ , tab_stop) in enumerate(controls):
        if not tab_stop:
            continue
        if statement == "EDITTEXT":
            expected_order.append(labels[index])
        elif statement == "PUSHBUTTON":
            expected_order.append(text)
        else:
            group = "Base di arrivo" if index < 7 else "Base di partenza"
            expected_order.append(f"{group}/{text}")
    page.by_name("Numero da convertire").click()
    order = [page.focused()]
    for _ in range(len(expected_order)):
        webdriver.ActionChains(page.driver).send_keys(Keys.TAB).perform()
        order.append(page.focused())
    check(order == expected_order + expected_order[:1],
          f"Tab walks the tab stops in template order and wraps: {order}")
    backwards = [page.focused()]
    for _ in range(3):
        webdriver.ActionChains(page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(
            Keys.SHIFT).perform()
        backwards.append(page.focused())
    wanted = [expected_order[0], expected_order[-1], expected_order[-2], expected_order[-3]]
    check(backwards == wanted, f"Shift+Tab walks them backwards: {backwards}")

    # Arrows move and check within one radio group, wrapping, never into the other group.
    page.radio("Base di arrivo", "Bin").click()
    steps = []
    for key in (Keys.DOWN, Keys.RIGHT, Keys.UP, Keys.UP, Keys.UP):
        webdriver.ActionChains(page.driver).send_keys(key).perform()
        steps.append(page.focused())
    check(steps == ["Base di arrivo/Hex", "Base di arrivo/Oct", "Base di arrivo/Hex",
                    "Base di arrivo/Bin", "Base di arrivo/Dec"],
          f"arrows move within the group: {steps}")
    checked = [page.radio("Base di arrivo", t).is_selected() for t in ("Bin", "Hex", "Oct", "Dec")]
    check(checked == [False, False, False, True], f"the arrows check where they land: {checked}")
    check(page.radio("Base di partenza", "Dec").is_selected(),
          "the other group keeps its button checked")

    # Enter on "Converti" clicks it; the dialog goes on.
    page.by_name("Numero da convertire").clear()
    page.by_name("Numero da convertire").send_keys("7")
    page.radio("Base di partenza", "Oct").click()
    page.radio("Base di arrivo", "Bin").click()
    page.converti().send_keys(Keys.ENTER)
    check(page.by_name("Risultato").get_attribute("value") == "111.0",
          "Enter on Converti converts: 7 Oct -> Bin is 111.0")


def check_accessibility(page, axe_script):
    """The accessibility tree, the focus ring and axe-core."""
    # The accessibility tree: both radio groups with their names and four buttons each.
    tree = page.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    by_id = {node["nodeId"]: node for node in tree}


    # The dialog: a group that says it is one (not the dialog role, see Accessibility.js), in an
    # application, so that a screen reader in focus mode stays in it.
    dialogs = [n for n in tree if roledescription(n) == "dialog"]
    check([(value(n, "role"), value(n, "name")) for n in dialogs] == [("group", "Numerello")],
          f"one dialog named by its caption alone: "
          f"{[(value(n, 'role'), value(n, 'name')) for n in dialogs]}")
    description = value(dialogs[0], "description") if dialogs else None
    check(description == "Numerello Bin - Dec - Hex - Oct Contatti: numerello@example.org",
          f"the dialog is described by its group caption and contact line: {description!r}")
    parent = by_id.get(dialogs[0].get("parentId")) if dialogs else None
    check(parent is not None and value(parent, "role") == "application",
          f"the dialog lies in an application: {parent and value(parent, 'role')}")
    live = [n for n in tree if value(n, "role") == "status"]
    check(len(live) == 1, f"one live region: {len(live)}")

    # The focus indicator: 2 px, 3:1 against the dialog, around the radio circle and its text.
    page.by_name("Numero da convertire").click()
    webdriver.ActionChains(page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(
        Keys.SHIFT).perform()
    ring = page.driver.execute_script("""
        var input = document.activeElement, label = input.closest('label');
        var style = getComputedStyle(label), box = label.getBoundingClientRect();
        var circle = input.getBoundingClientRect(), text = label.querySelector('span').getBoundingClientRect();
        return [input.type, style.outlineStyle, parseFloat(style.outlineWidth), style.outlineColor,
                getComputedStyle(document.querySelector('.numerello-client')).backgroundColor ||
                    getComputedStyle(document.querySelector('.numerello-dialog')).backgroundColor,
                box.left <= circle.left && circle.right <= box.right &&
                box.left <= text.left && text.right <= box.right];""")
    kind, style, width, colour, _, around = ring
    dialog_background = rgb(page.driver.execute_script(
        "return getComputedStyle(document.querySelector('.numerello-dialog')).backgroundColor"))
    check(kind == "radio" and style == "solid" and width >= 2 and around and
          contrast(rgb(colour), dialog_background) >= 3,
          f"a radio button's focus ring is 2 px, 3:1, around circle and text: {ring}")

    # axe-core finds nothing.
    if axe_script:
        page.driver.execute_script(open(axe_script, encoding="utf-8").read())
        violations = page.axe_violations()
        check(not violations, f"axe-core reports no violation: {violations}")

    groups = {value(n, "name"): n for n in tree if value(n, "role") == "radiogroup"}
    check(set(groups) == {"Base di partenza", "Base di arrivo"},
          f"two radio groups with their names: {sorted(groups, key=str)}")
    for name, group in groups.items():
        buttons = []
        pending = list(group.get("childIds", []))
        while pending:
            node = by_id.get(pending.pop(0))
            if node is None:
                continue
            if value(node, "role") == "radio":
                buttons.append(value(node, "name"))
            pending.extend(node.get("childIds", []))
        check(sorted(buttons) == ["Bin", "Dec", "Hex", "Oct"],
              f"the group {name!r} holds the four radio buttons: {buttons}")
    textboxes = {value(n, "name") for n in tree if value(n, "role") == "textbox"}
    check({"Numero da convertire", "Risultato"} <= textboxes,
          f"the edit boxes are named text boxes: {textboxes}")


def check_end_and_restart(page, axe_script):
    """The end of the program by Enter and Escape, and a new start."""
    # Enter in the input ends the dialog and the program; the page says so, and a new start
    # begins from the beginning.
    page.by_name("Numero da convertire").send_keys(Keys.ENTER)
    if check(page.closed_line_shown(), "Enter in the input ends the dialog and the page says so"):
        page.driver.find_element(By.ID, "numerello-restart").click()
        page.shown()
        fresh = (page.by_name("Numero da convertire").get_attribute("value"),
                 [page.radio(g, t).is_selected() for g in ("Base di partenza", "Base di arrivo")
                  for t in ("Bin", "Dec", "Hex", "Oct")])
        check(fresh == ("", [False] * 8), f"a new start begins with empty fields: {fresh}")
        result = page.convert("42", None, "Dec")
        check(result == "0000", f"no source base gives 0000, not {result!r}")
        page.radio("Base di arrivo", "Dec").send_keys(Keys.ENTER)
        if check(page.closed_line_shown(), "Enter on a radio button ends the dialog too"):
            page.driver.find_element(By.ID, "numerello-restart").click()
            page.shown()
            page.driver.execute_script("""
                var line = document.getElementById('numerello-closed-line');
                window.closedTexts = [];
                new MutationObserver(function() {
                    window.closedTexts.push([line.textContent, !line.closest('section').hidden]);
                }).observe(line, {childList: true, characterData: true, subtree: true});""")
            page.by_name("Numero da convertire").send_keys(Keys.ESCAPE)
            check(page.closed_line_shown(), "Escape ends the dialog too")
            # The closed page: a heading in a landmark, the focus on the button that starts again,
            # the line put into its live region once the region is shown (a screen reader says
            # it, whether or not it presents the new focus), and nothing for axe-core.
            closed = page.driver.execute_script("""
                var b = document.activeElement, line = document.getElementById('numerello-closed-line');
                return [b.id, line.getAttribute('aria-live'), line.tagName,
                        line.closest('section[aria-labelledby]') !== null];""")
            check(closed == ["numerello-restart", "polite", "H1", True],
                  f"the closed page's heading, landmark, live region and focus: {closed}")
            texts = page.driver.execute_script("return window.closedTexts")
            check(texts[-1:] == [["Numerello è stato chiuso.", True]],
                  f"the closing line is put into the shown live region: {texts}")
            if axe_script:
                violations = page.axe_violations()
                check(not violations, f"axe-core reports no violation on the closed page: {violations}")


def check_site_files(site, loaded_to_dialog):
    """The site's files: precompressed forms, the icon, the size of the program and page."""
    sizes = {name: os.path.getsize(os.path.join(site, name))
             for name in os.listdir(site) if name.endswith(".wasm") or name == "index.html"}
    # Precompressed forms beside every text file and the program, the same bytes once decompressed,
    # for hosts that serve them as they are; none left for a file that is not there.
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if name.endswith((".gz", ".br")):
            check(os.path.exists(path[:-3]), f"{name}: a compressed form of no file")
        elif name.endswith((".html", ".js", ".wasm", ".webmanifest", ".txt")):
            data = open(path, "rb").read()
            check(os.path.exists(path + ".gz") and gzip.decompress(open(path + ".gz", "rb").read()) == data,
                  f"{name}.gz is {name}, compressed")
            check(os.path.exists(path + ".br") and brotli.decompress(open(path + ".br", "rb").read()) == data,
                  f"{name}.br is {name}, compressed")
    icon = os.path.getsize(os.path.join(site, "numerello.png"))
    check(icon < 1024, f"the site's 32-pixel icon is compressed: {icon} bytes")
    check(sum(sizes.values()) < 600 * 1024,
          f"the site's WebAssembly and its page (with the loader) under 600 KB: {sizes}")
    print(f"load to dialog: {loaded_to_dialog:.0f} ms; {sizes}")


def main():
    site, script = sys.argv[1], sys.argv[2]
    screenshot = sys.argv[3] if len(sys.argv) > 3 else None
    # axe-core's script (the ctest run installs it into the build tree and names it here).
    axe_script = os.environ.get("NUMERELLO_AXE")
    page = Page(site)
    try:
        loaded_to_dialog = check_start(page, site)
        controls = check_geometry(page, script)
        check_conversions(page, screenshot)
        check_keyboard(page, controls)
        check_accessibility(page, axe_script)
        check_end_and_restart(page, axe_script)
        errors = [e["message"] for e in page.driver.get_log("browser") if e["level"] == "SEVERE"]
        check(not errors, f"no errors in the browser's console: {errors}")
    finally:
        page.close()
    check_site_files(site, loaded_to_dialog)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
