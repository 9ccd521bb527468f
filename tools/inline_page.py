#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Writes the site's page with its style and scripts inline: each NAME=FILE puts the file's text
# where the template says @NAME@ (once), and the SHA-256 (base64) of every file whose NAME ends
# in SCRIPT goes where it says @SCRIPT_HASHES@, the form by which a content security policy's
# script-src allows exactly those inline scripts.
#   inline_page.py TEMPLATE.html OUT.html [--list FILE] [--asset NAME=FILE]... NAME=FILE...
# Each --asset NAME=FILE (a file the page loads: the program, the font) is copied into OUT.html's
# directory under a name with its content's hash (numerello.wasm -> numerello-HASH.wasm, older
# hashed copies removed), and that name goes where the page or its inline texts say @NAME@: a page
# can only ever load the program built with it, whatever a cache holds. --list FILE receives the
# hashed names, one a line (for the service worker's list).
import base64
import glob
import hashlib
import os
import shutil
import sys

# What would end an inline script or style early, or change how the page's parser reads it.
FORBIDDEN = ("</script", "</style", "<!--", "<script")


def fail(line):
    sys.exit(f"inline_page.py: {line}")


def main():
    if len(sys.argv) < 4:
        fail("usage: inline_page.py TEMPLATE.html OUT.html NAME=FILE...")
    template, target = sys.argv[1], sys.argv[2]
    pairs, assets, listing = [], {}, None
    arguments = iter(sys.argv[3:])
    for argument in arguments:
        if argument == "--asset":
            name, _, path = next(arguments, "").partition("=")
            assets[name] = path
        elif argument == "--list":
            listing = next(arguments, None)
        else:
            pairs.append(argument)
    try:
        with open(template, encoding="utf-8") as f:
            page = f.read()
        texts = {}
        for pair in pairs:
            name, _, path = pair.partition("=")
            with open(path, encoding="utf-8") as f:
                texts[name] = (path, f.read())
        hashed = {}
        for name, path in assets.items():
            with open(path, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()[:12]
            stem, extension = os.path.splitext(
                os.path.join(os.path.dirname(target), os.path.basename(path)))
            for old in glob.glob(glob.escape(stem) + "-" + "[0-9a-f]" * 12 + extension):
                os.remove(old)
            copy = f"{stem}-{digest}{extension}"
            shutil.copyfile(path, copy)
            hashed[name] = os.path.basename(copy)
    except OSError as error:
        fail(f"cannot read {error.filename}: {error.strerror}")
    # The hashed names, in the page and in the texts put into it (before their hashes are taken).
    for name, file in hashed.items():
        page = page.replace(f"@{name}@", file)
        texts = {key: (path, text.replace(f"@{name}@", file)) for key, (path, text) in texts.items()}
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
        if listing:
            with open(listing, "w", encoding="utf-8") as f:
                f.write("".join(file + "\n" for file in hashed.values()))
    except OSError as error:
        fail(f"cannot write {error.filename}: {error.strerror}")


main()
