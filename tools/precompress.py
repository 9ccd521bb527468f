#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Writes FILE.gz and FILE.br beside each compressible file of the site (the page, the program, the
# worker, the manifest, the licence text), for hosts that serve precompressed files as they are
# (nginx's gzip_static and brotli_static, Apache's MultiViews): the smallest form at no cost per
# request. gzip at level 9 without a name or time stamp, brotli at quality 11, so the same site
# gives the same bytes. Compressed forms whose file is gone (an older hashed program) are removed.
#   precompress.py SITE_DIR STAMP
import gzip
import os
import sys

import brotli

COMPRESSIBLE = (".html", ".js", ".wasm", ".webmanifest", ".txt", ".svg", ".css")


def main():
    site, stamp = sys.argv[1], sys.argv[2]
    try:
        for name in sorted(os.listdir(site)):
            path = os.path.join(site, name)
            if name.endswith((".gz", ".br")):
                if not os.path.exists(path[:-3]):
                    os.remove(path)
                continue
            if not name.endswith(COMPRESSIBLE) or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                data = f.read()
            with open(path + ".gz", "wb") as f:
                f.write(gzip.compress(data, 9, mtime=0))
            with open(path + ".br", "wb") as f:
                f.write(brotli.compress(data, quality=11))
        with open(stamp, "w") as f:
            f.write("")
    except OSError as error:
        sys.exit(f"precompress.py: cannot write {error.filename}: {error.strerror}")


main()
