# SPDX-License-Identifier: MIT
"""Debian's Firefox ESR for the web tests: headless, with a profile of its own, driven over
WebDriver BiDi (Firefox's own remote protocol, no driver package)."""

import contextlib
import json
import os
import socket
import subprocess
import tempfile
import time

import websocket


class Bidi:
    def __init__(self, url):
        # Firefox refuses a WebSocket handshake that carries an Origin header.
        self.socket = websocket.create_connection(url, suppress_origin=True, timeout=60)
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
    if kind == "object":
        return {key: unwrap(v) for key, v in value["value"]}
    if kind in ("undefined", "null"):
        return None
    return value.get("value")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@contextlib.contextmanager
def firefox():
    """A headless Firefox with a session open: (bidi, the first browsing context), or None when
    its remote protocol never answers. Firefox is ended on the way out."""
    port = free_port()
    with tempfile.TemporaryDirectory() as profile:
        process = subprocess.Popen(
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
            if bidi is None:
                yield None
                return
            bidi.call("session.new", capabilities={})
            context = bidi.call("browsingContext.getTree")["contexts"][0]["context"]
            try:
                yield bidi, context
            finally:
                bidi.call("session.end")
        finally:
            process.terminate()
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
