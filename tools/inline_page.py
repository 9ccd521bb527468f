#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Writes the site's page with its style and scripts inline: each NAME=FILE puts the file's text
# where the template says @NAME@ (once), and the SHA-256 (base64) of every file whose NAME ends
# in SCRIPT goes where it says @SCRIPT_HASHES@, the form by which a content security policy's
# script-src allows exactly those inline scripts.
#   inline_page.py TEMPLATE.html OUT.html NAME=FILE...
import base64
import hashlib
import sys

# What would end an inline script or style early, or change how the page's parser reads it.
FORBIDDEN = ("</script", "</style", "<!--", "<script")


def fail(line):
    sys.exit(f"inline_page.py: {line}")


def main():
    if len(sys.argv) < 4:
        fail("usage: inline_page.py TEMPLATE.html OUT.html NAME=FILE...")
    template, target, pairs = sys.argv[1], sys.argv[2], sys.argv[3:]
    try:
        with open(template, encoding="utf-8") as f:
            page = f.read()
        texts = {}
        for pair in pairs:
            name, _, path = pair.partition("=")
            with open(path, encoding="utf-8") as f:
                texts[name] = (path, f.read())
    except OSError as error:
        fail(f"cannot read {error.filename}: {error.strerror}")
    hashes = []
    for name, (path, text) in texts.items():
        for word in FORBIDDEN:
            if word in text.lower():
                fail(f"{path} holds '{word}', which the page's parser would not leave inside it")
        if page.count(f"@{name}@") != 1:
            fail(f"{template} should hold @{name}@ once")
        page = page.replace(f"@{name}@", text)
        if name.endswith("SCRIPT"):
            digest = hashlib.sha256(text.encode("utf-8")).digest()
            hashes.append("'sha256-" + base64.b64encode(digest).decode("ascii") + "'")
    if page.count("@SCRIPT_HASHES@") != 1:
        fail(f"{template} should hold @SCRIPT_HASHES@ once")
    page = page.replace("@SCRIPT_HASHES@", " ".join(hashes))
    try:
        with open(target, "w", encoding="utf-8") as f:
            f.write(page)
    except OSError as error:
        fail(f"cannot write {target}: {error.strerror}")


main()
