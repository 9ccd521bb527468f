#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's first visit against the network's floor for its own bytes, in headless Chromium
with the service worker active: the time from navigation to the dialog shown, as the median of
several first visits (no cache, no worker, no stored site before each), on a slow network made at
the server (400 ms round trip before each response, 400 kbit/s shared by every response; the
browser's own throttling does not slow a service worker's fetches). The floor is what no page of
the same bytes can beat: two round trips (the page, then the program it names) and every byte
sent before the dialog was up at 50 KB/s. The target is at most 1.05 times the floor. Served as
a host with precompressed files serves them (FILE.br or FILE.gz when the browser takes it), on
a system that has DejaVu Sans and on one that has not (the site's copy is then downloaded).

For reference, on a fast local server, the same visit against an emscripten hello page of the
program's compile flags and loader settings (cmake --build --preset web --target web_hello).

    bench/web_startup.py [WEB_BUILD_DIR]     (after building the targets numerello_site and web_hello)
"""
import functools
import http.server
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
from site_server import CompressingHandler, chromium, serve  # noqa: E402
from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build", "web")
LOADS = 7
ROUND_TRIP = 0.4  # seconds
RATE = 50000  # bytes a second
TARGET = 1.05


class Link:
    """The visitor's line: one rate for every response, and a record of what was sent when."""

    def __init__(self):
        self.lock = threading.Lock()
        self.free = 0.0
        self.sent = []  # (time, bytes)

    def take(self, count):
        with self.lock:
            start = max(time.time(), self.free)
            self.free = start + count / RATE
            done = self.free
        time.sleep(max(0.0, done - time.time()))
        with self.lock:
            self.sent.append((time.time(), count))


class PacedWriter:
    def __init__(self, raw, link):
        self.raw, self.link = raw, link

    def write(self, data):
        view = memoryview(data)
        for at in range(0, len(view), 1460):
            chunk = view[at:at + 1460]
            self.link.take(len(chunk))
            self.raw.write(chunk)
        return len(data)

    def __getattr__(self, name):  # flush, close, closed: the socket's own
        return getattr(self.raw, name)


class SlowHost(http.server.SimpleHTTPRequestHandler):
    """A static host with precompressed files, at the end of a slow line."""
    encodings = ((".br", "br"), (".gz", "gzip"))

    def setup(self):
        super().setup()
        self.wfile = PacedWriter(self.wfile, self.server.link)

    def send_response(self, code, message=None):
        time.sleep(ROUND_TRIP)  # the request's way there and the answer's first byte's way back
        super().send_response(code, message)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = self.headers.get("Accept-Encoding", "")
        for suffix, name in self.encodings:
            if name in accepted and os.path.isfile(path + suffix):
                modified = self.date_time_string(int(os.stat(path + suffix).st_mtime))
                if self.headers.get("If-Modified-Since") == modified:
                    self.send_response(304)
                    self.end_headers()
                    return None
                body = open(path + suffix, "rb")
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", name)
                self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
                self.send_header("Last-Modified", modified)
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                return body
        return super().send_head()

    def log_message(self, *args):
        pass


def first_visit(driver, url, link, origin):
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    driver.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "all"})
    driver.get("about:blank")
    with link.lock:
        link.sent.clear()
    driver.get(url)
    WebDriverWait(driver, 60).until(
        lambda d: d.execute_script("return window.numerelloShownAfter !== undefined"))
    shown_ms, origin_ms = driver.execute_script(
        "return [window.numerelloShownAfter, performance.timeOrigin]")
    shown_at = (origin_ms + shown_ms) / 1000
    # The worker installs after the dialog is up; the next visit starts once it has.
    driver.execute_async_script("""
        var done = arguments[arguments.length - 1];
        navigator.serviceWorker.ready.then(function() { setTimeout(done, 500); });""")
    with link.lock:
        before = sum(count for at, count in link.sent if at <= shown_at)
        total = sum(count for _, count in link.sent)
    floor = 2 * ROUND_TRIP + before / RATE
    return shown_ms / 1000, floor, before, total


def slow_visits(system_dejavu):
    site = os.path.join(build, "site")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(SlowHost, directory=site))
    server.link = Link()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    driver = chromium(webdriver, Service, window="800,700", system_dejavu=system_dejavu)
    driver.set_script_timeout(60)
    try:
        visits = [first_visit(driver, origin + "/", server.link, origin) for _ in range(LOADS)]
    finally:
        driver.quit()
        server.shutdown()
    times = [shown / floor for shown, floor, _, _ in visits]
    median = statistics.median(times)
    shown, floor, before, total = sorted(visits, key=lambda v: v[0] / v[1])[len(visits) // 2]
    return median, shown, floor, before, total


def local_reference():
    site = serve(os.path.join(build, "site"), CompressingHandler)
    hello = serve(os.path.join(build, "hello-site"), CompressingHandler)
    driver = chromium(webdriver, Service, window="800,700")
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        pages, hellos = [], []
        for _ in range(LOADS):
            for url, marker, into in (
                    (f"http://127.0.0.1:{site.server_address[1]}/index.html", "numerelloShownAfter", pages),
                    (f"http://127.0.0.1:{hello.server_address[1]}/hello.html", "helloShownAfter", hellos)):
                driver.execute_cdp_cmd("Network.clearBrowserCache", {})
                driver.get(url)
                WebDriverWait(driver, 60).until(
                    lambda d: d.execute_script(f"return window.{marker} !== undefined"))
                into.append(driver.execute_script(f"return window.{marker}"))
        return statistics.median(pages), statistics.median(hellos)
    finally:
        driver.quit()
        site.shutdown()
        hello.shutdown()


worst = 0.0
for label, system_dejavu in (("with the system's DejaVu Sans", True),
                             ("without it (the site's font downloaded)", False)):
    ratio, shown, floor, before, total = slow_visits(system_dejavu)
    worst = max(worst, ratio)
    print(f"first visit, 400 ms / 400 kbit/s, {label}: dialog shown {shown * 1000:.0f} ms, "
          f"floor {floor * 1000:.0f} ms ({before:,} bytes before the dialog, {total:,} in all "
          f"with the worker's install), ratio {ratio:.3f}")
if os.path.isdir(os.path.join(build, "hello-site")):
    page, hello = local_reference()
    print(f"for reference, a fast local server: dialog shown {page:.0f} ms, "
          f"hello page {hello:.0f} ms")
print(f"target: at most {TARGET} times the network floor; worst ratio {worst:.3f}")
sys.exit(0 if worst <= TARGET else 1)
