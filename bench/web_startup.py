#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The page's start-up against an emscripten hello page of the program's compile flags and loader
settings (bench/web/CMakeLists.txt says which), in headless Chromium: the time from navigation
to the dialog shown, and to the hello page's first line, as the median of several fresh loads
(no cache, the two pages in turn), on a fast local server and on a slow network (400 ms latency,
400 kbit/s); with the target that the page takes at most 1.2 times as long.

    bench/web_startup.py [WEB_BUILD_DIR]     (after building the targets numerello_site and web_hello)
"""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
from site_server import CompressingHandler, chromium, serve  # noqa: E402
from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build", "web")
LOADS = 15


def load(driver, url, marker, network):
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {"offline": False, **network})
    driver.get(url)
    WebDriverWait(driver, 60).until(
        lambda d: d.execute_script(f"return window.{marker} !== undefined"))
    return driver.execute_script(f"return window.{marker}")


def median_loads(driver, page, hello, network):
    """The medians of the page's and the hello page's times, loaded in turn (this machine's speed
    drifts: loads far apart in time compare badly)."""
    pages, hellos = [], []
    for _ in range(LOADS):
        pages.append(load(driver, page, "numerelloShownAfter", network))
        hellos.append(load(driver, hello, "helloShownAfter", network))
    return statistics.median(pages), statistics.median(hellos)


networks = {
    "local": {"latency": 0, "downloadThroughput": -1, "uploadThroughput": -1},
    "slow (400 ms, 400 kbit/s)": {"latency": 400, "downloadThroughput": 50000,
                                  "uploadThroughput": 50000},
}
site = serve(os.path.join(build, "site"), CompressingHandler)
hello = serve(os.path.join(build, "hello-site"), CompressingHandler)
driver = chromium(webdriver, Service, window="800,700")
worst = 0.0
try:
    driver.execute_cdp_cmd("Network.enable", {})
    # No service worker: every load is a first visit.
    driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
    for name, network in networks.items():
        page, base = median_loads(driver, f"http://127.0.0.1:{site.server_address[1]}/index.html",
                                  f"http://127.0.0.1:{hello.server_address[1]}/hello.html", network)
        worst = max(worst, page / base)
        print(f"{name}: dialog shown {page:.0f} ms, hello page {base:.0f} ms, "
              f"ratio {page / base:.2f}")
finally:
    driver.quit()
print(f"target: at most 1.2 times the hello page; worst ratio {worst:.2f}")
sys.exit(0 if worst <= 1.2 else 1)
