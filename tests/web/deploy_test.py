# SPDX-License-Identifier: MIT
"""A new version of the site deployed over the old one, on hosts whose caching is set up as real
ones are: every header set, a returning visitor (whose service worker holds the old version) gets
a page and a program of one version at every load, never a mix, and the new version by the
second load after the deployment, with the old version's cache gone; and a program that cannot
start is told on the page, with a button that tries again.

The second version is made from the built site: its program is the same module with a custom
section added (other bytes, so another hashed name), its page names that program, carries a mark
and has its first script's hash in its content security policy, and its worker lists the new
files under a new cache name.

Usage: deploy_test.py SITE_DIR"""

import functools
import hashlib
import base64
import http.server
import os
import re
import shutil
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "process"))
from checks import check, need, summary  # noqa: E402

need("chromium", "/usr/bin/chromedriver", modules=["selenium"])
sys.path.insert(0, os.path.dirname(__file__))
from site_server import cached_files, chromium  # noqa: E402
from selenium import webdriver  # noqa: E402
from selenium.common.exceptions import TimeoutException  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

site = sys.argv[1]
MARK = "<!-- the second version -->"


def program_name(directory):
    names = [n for n in os.listdir(directory) if re.fullmatch(r"numerello-[0-9a-f]{12}\.wasm", n)]
    check(len(names) == 1, f"one hashed program in {directory}: {names}")
    return names[0]


def second_version(first, second):
    """The site in `second`, a new version of the one in `first`."""
    shutil.copytree(first, second, dirs_exist_ok=True)
    old = program_name(second)
    data = open(os.path.join(second, old), "rb").read()
    name, payload = b"numerello-version", b"2"
    body = bytes([len(name)]) + name + payload
    data += b"\x00" + bytes([len(body)]) + body  # a custom section: the same module, other bytes
    new = f"numerello-{hashlib.sha256(data).hexdigest()[:12]}.wasm"
    os.remove(os.path.join(second, old))
    with open(os.path.join(second, new), "wb") as f:
        f.write(data)
    page = open(os.path.join(second, "index.html"), encoding="utf-8").read()
    boot = re.search(r"<script>(.*?)</script>", page, re.S).group(1)
    old_hash = base64.b64encode(hashlib.sha256(boot.encode()).digest()).decode()
    boot_new = boot.replace(old, new)
    new_hash = base64.b64encode(hashlib.sha256(boot_new.encode()).digest()).decode()
    page = page.replace(boot, boot_new).replace(old_hash, new_hash)
    page = page.replace("<head>", "<head>\n" + MARK, 1)
    with open(os.path.join(second, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    worker = open(os.path.join(second, "service-worker.js"), encoding="utf-8").read()
    cache = re.search(r"var CACHE = '([^']*)'", worker).group(1)
    worker = worker.replace(old, new).replace(cache, cache + "-second")
    with open(os.path.join(second, "service-worker.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    now = time.time()
    for entry in os.listdir(second):
        os.utime(os.path.join(second, entry), (now, now))
    return new, cache + "-second"


POLICIES = {
    "no-cache": lambda path: "no-cache",
    "Last-Modified only": lambda path: None,
    "max-age=600": lambda path: "max-age=600",
    "a year for the program, font and icons, no-cache for the page": lambda path: (
        "max-age=31536000, immutable" if path.endswith((".wasm", ".woff2", ".png"))
        else "no-cache"),
}


class Host(http.server.SimpleHTTPRequestHandler):
    """Serves whichever version is deployed (server.deployed), with the policy's caching."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=args[2].deployed, **kwargs)

    def end_headers(self):
        value = self.server.policy(self.path.split("?")[0])
        if value:
            self.send_header("Cache-Control", value)
        for name, header in self.server.headers.items():
            self.send_header(name, header)
        super().end_headers()

    def send_response(self, code, message=None):
        self.server.answered.append((self.path.split("?")[0], code))
        super().send_response(code, message)

    def send_header(self, keyword, value):
        if keyword.lower() in self.server.dropped:
            return
        super().send_header(keyword, value)

    def log_message(self, *args):
        pass


def serve(first, policy, headers=None):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Host)
    server.deployed = first
    server.policy = policy
    server.headers = headers or {}
    server.answered = []
    server.dropped = set()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def visit(driver, address):
    """Loads the page: which version it is, the program it loaded, and whether the dialog came up."""
    driver.get(address)
    try:
        WebDriverWait(driver, 30).until(lambda d: d.execute_script(
            "var f = document.querySelector('.numerello-dialog'); return f !== null && !f.hidden"))
        up = True
    except TimeoutException:
        up = False
    second = driver.execute_script(
        "return document.documentElement.outerHTML.indexOf(arguments[0]) >= 0", MARK)
    program = driver.execute_script(
        "return window.numerelloEarly ? window.numerelloEarly.programFile : null")
    return second, program, up


def caches_now(driver):
    return driver.execute_async_script("""
        var done = arguments[arguments.length - 1];
        caches.keys().then(done, function() { done([]); });""")


with tempfile.TemporaryDirectory() as work:
    first = os.path.join(work, "first")
    shutil.copytree(site, first)
    day_ago = time.time() - 86400
    for entry in os.listdir(first):
        os.utime(os.path.join(first, entry), (day_ago, day_ago))
    first_program = program_name(first)
    second_dir = os.path.join(work, "second")
    second_program, second_cache = second_version(first, second_dir)
    for label, policy in POLICIES.items():
        server = serve(first, policy)
        driver = chromium(webdriver, Service)
        driver.set_script_timeout(30)
        address = f"http://127.0.0.1:{server.server_address[1]}/"
        try:
            second, program, up = visit(driver, address)
            check(up and not second and program == first_program,
                  f"{label}: the first version comes up: {second, program, up}")
            # The worker is active and controls the page (the visitor has been here before).
            driver.execute_async_script("""
                var done = arguments[arguments.length - 1];
                navigator.serviceWorker.ready.then(function() { done(true); });""")
            time.sleep(2)  # a visitor comes back later than at once
            visit(driver, address)
            time.sleep(2)
            server.deployed = second_dir
            loads, held = [], []
            for _ in range(2):
                loads.append(visit(driver, address))
                # A visitor's next visit comes later than at once: the new worker, found at this
                # visit, has time to install (up to 40 s: on a fresh machine of two cores, loaded
                # by the rest of the test command, 15 s once ended with the old version still
                # in use, as a late install would leave it).
                deadline = time.time() + 40
                while time.time() < deadline and caches_now(driver) != [second_cache]:
                    time.sleep(0.2)
                if not held:
                    held = cached_files(driver, second_cache)
            # Whole offline from then on: the new version's cache holds the new program before
            # the new page has run (this visitor's system has DejaVu Sans: no font).
            check(sorted(held) == sorted(["", second_program]),
                  f"{label}: once installed, the new version's cache holds its page and program: {held}")
            for n, (second, program, up) in enumerate(loads, 1):
                check(up, f"{label}, load {n} after the deployment: the dialog comes up")
                check(program == (second_program if second else first_program),
                      f"{label}, load {n}: page and program of one version: "
                      f"{'second' if second else 'first'} page, program {program}")
            check(loads[-1][0] and loads[-1][1] == second_program,
                  f"{label}: the second load after the deployment is the new version: {loads}")
            check(caches_now(driver) == [second_cache],
                  f"{label}: only the new version's cache is left: {caches_now(driver)}")
            pages = [name for name in cached_files(driver, second_cache)
                     if name in ("", "index.html")]
            check(len(pages) == 1, f"{label}: the cache holds the page once: {pages}")
        finally:
            driver.quit()
            server.shutdown()

    # A first visit downloads each file once, the service worker's install included: the program
    # is handed to the worker by the page, and the page, which it asks of the server again, is
    # answered "not modified" by a host with validators. A host without them sends the page again
    # (the worker cannot have it otherwise and keep the site offline from the first visit),
    # nothing else.
    for label, dropped in (("a host with Last-Modified", set()),
                           ("a host without validators", {"last-modified", "etag"})):
        server = serve(first, POLICIES["no-cache"])
        server.dropped = dropped
        driver = chromium(webdriver, Service)
        driver.set_script_timeout(30)
        try:
            _, _, up = visit(driver, f"http://127.0.0.1:{server.server_address[1]}/")
            driver.execute_async_script("""
                var done = arguments[arguments.length - 1];
                navigator.serviceWorker.ready.then(function() { done(true); });""")
            stored = []
            for _ in range(50):
                stored = cached_files(driver)
                if first_program in stored:
                    break
                time.sleep(0.1)
            bodies = {}
            for path, code in server.answered:
                if code == 200:
                    bodies[path] = bodies.get(path, 0) + 1
            again = sorted(path for path, count in bodies.items() if count > 1)
            expected = [] if not dropped else ["/"]
            check(up and first_program in stored and again == expected,
                  f"{label}: a first visit downloads each file once ({expected} again), and the "
                  f"worker keeps the program: again {again}, stored {stored}, {server.answered}")
        finally:
            driver.quit()
            server.shutdown()

    # Hosts that keep the page's scripts from running: a line in Italian says why, from what the
    # page can still show (its markup alone when its style is refused too, its style otherwise,
    # a few seconds on), never "Caricamento…" alone; a host that refuses only WebAssembly is
    # named by the loader.
    def rewritten(name, rewrite):
        directory = os.path.join(work, name)
        shutil.copytree(first, directory)
        page = open(os.path.join(directory, "index.html"), encoding="utf-8").read()
        with open(os.path.join(directory, "index.html"), "w", encoding="utf-8") as f:
            f.write(rewrite(page))
        return directory

    # As a host's script deferral does (the scripts retyped, for the host's loader to run them,
    # which the page's policy refuses).
    deferred = rewritten("deferred", lambda page: page.replace(
        "<script>", '<script type="text/rocketscript">'))
    blocked = {
        "a host's own policy, default-src 'self'": (
            first, {"Content-Security-Policy": "default-src 'self'"}, 0),
        "a page whose scripts the host has deferred": (deferred, {}, 4),
    }
    for label, (directory, headers, held) in blocked.items():
        server = serve(directory, POLICIES["no-cache"], headers)
        driver = chromium(webdriver, Service)
        try:
            driver.get(f"http://127.0.0.1:{server.server_address[1]}/")
            began = time.time()
            try:
                WebDriverWait(driver, 15, poll_frequency=0.2).until(lambda d: d.find_element(
                    "id", "numerello-stuck").is_displayed())
                after = time.time() - began
            except TimeoutException:
                after = None
            line = "".join(e.text for e in driver.find_elements("id", "numerello-stuck"))
            check(after is not None and after >= held and "blocca gli" in line and
                  "Content-Security-Policy" in line,
                  f"{label}: the page says why it does not start "
                  f"(after {after} s, at least {held} s): {line!r}")
        finally:
            driver.quit()
            server.shutdown()
    # The loader runs, and names what stopped the start, in Italian, with a button that tries
    # again; never "Caricamento…" for ever. A program that cannot start (a damaged download)
    # is told the same way.
    minified = rewritten("minified", lambda page: re.sub(r"(?m)^ *// .*\n", "", page))
    damaged = os.path.join(work, "damaged")
    shutil.copytree(first, damaged)
    with open(os.path.join(damaged, first_program), "r+b") as f:
        f.truncate(1000)
    told = {
        "a damaged program": (damaged, {}, ("il programma non si è potuto avviare",)),
        "a host's policy without 'wasm-unsafe-eval'": (first, {
            "Content-Security-Policy":
                "script-src 'self' 'unsafe-inline'; style-src 'self' 'unsafe-inline'"},
            ("vieta WebAssembly", "wasm-unsafe-eval")),
        "a page whose first script the host has minified": (
            minified, {}, ("primo script della pagina", "cambiato o bloccato")),
    }
    for label, (directory, headers, words) in told.items():
        server = serve(directory, POLICIES["no-cache"], headers)
        driver = chromium(webdriver, Service)
        try:
            driver.get(f"http://127.0.0.1:{server.server_address[1]}/")
            try:
                WebDriverWait(driver, 30).until(lambda d: d.execute_script(
                    "return !document.getElementById('numerello-retry').hidden"))
            except TimeoutException:
                pass
            said = driver.execute_script(
                "return document.getElementById('numerello-messages').textContent")
            retry = driver.execute_script("""var b = document.getElementById('numerello-retry');
                return !b.hidden && b.textContent""")
            loading = driver.execute_script(
                "return document.getElementById('numerello-loading').hidden")
            check(all(word in said for word in words) and retry == "Riprova" and loading,
                  f"{label}: the page says so, with a button to try again: {said!r}, {retry!r}")
        finally:
            driver.quit()
            server.shutdown()

sys.exit(summary())
