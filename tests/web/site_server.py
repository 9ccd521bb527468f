# SPDX-License-Identifier: MIT
"""The web tests' local server of the site, and their headless Chromium."""

import functools
import gzip
import io
import os
import http.server
import tempfile
import threading


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class UntypedWasmHandler(QuietHandler):
    """A server that sends .wasm as application/octet-stream, as many static hosts do."""
    extensions_map = {**QuietHandler.extensions_map, ".wasm": "application/octet-stream"}


def serve(directory, handler=QuietHandler):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(handler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# A fontconfig that hides the system's DejaVu Sans: the page's own copy is then the one it has.
_fonts = tempfile.TemporaryDirectory(prefix="numerello-fonts-")
WITHOUT_DEJAVU = os.path.join(_fonts.name, "fonts.conf")
with open(WITHOUT_DEJAVU, "w", encoding="utf-8") as _conf:
    _conf.write("""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>*/dejavu/*</glob></rejectfont></selectfont>
</fontconfig>
""")


def chromium(webdriver, service, window="560,480", system_dejavu=True):
    """Headless Chromium; with system_dejavu=False, on a system without DejaVu Sans."""
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", f"--window-size={window}",
                     "--hide-scrollbars"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    env = dict(os.environ)
    if not system_dejavu:
        env["FONTCONFIG_FILE"] = WITHOUT_DEJAVU
    return webdriver.Chrome(service=service("/usr/bin/chromedriver", env=env), options=options)


def cached_files(driver, cache=None):
    """The names of the files in the site's cache (the worker's one, or the one named)."""
    return driver.execute_async_script("""
        var name = arguments[0], done = arguments[arguments.length - 1];
        (name ? Promise.resolve(name) : caches.keys().then(function(k) { return k[0]; }))
            .then(function(n) { return caches.open(n); })
            .then(function(c) { return c.keys(); })
            .then(function(r) { done(r.map(function(q) { return q.url.split('/').pop(); })); },
                  function() { done([]); });""", cache)


class CompressingHandler(QuietHandler):
    """A server as a static host is set up: gzip for the text files and the .wasm, when the
    browser takes it."""
    compressible = (".html", ".css", ".js", ".wasm", ".webmanifest", ".svg")
    compressed = {}

    def send_head(self):
        path = self.translate_path(self.path)
        if (not path.endswith(self.compressible) or not os.path.isfile(path) or
                "gzip" not in self.headers.get("Accept-Encoding", "")):
            return super().send_head()
        key = (path, os.stat(path).st_mtime_ns)
        body = self.compressed.get(key)
        if body is None:  # compressed once, as a host's precompressed files are
            with open(path, "rb") as f:
                body = self.compressed[key] = gzip.compress(f.read(), 9)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)
