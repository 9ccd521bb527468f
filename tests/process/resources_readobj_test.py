#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The resources in the built executable, as llvm-readobj lists them.

The .rsrc section is extracted with objcopy, turned into a COFF object by llvm-cvtres and listed
by llvm-readobj --coff-resources; this script only reads that listing: every type, id, language
and size, the icon directory, and the version block's fixed part and strings.
"""
import re
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from checks import check, summary  # noqa: E402


def listing(executable, workdir):
    res = workdir / "extracted.res"
    obj = workdir / "extracted.obj"
    subprocess.run(["objcopy", "-O", "binary", "--only-section=.rsrc", executable, res], check=True)
    subprocess.run(["llvm-cvtres", "/machine:x64", f"/out:{obj}", str(res)], check=True,
                   stdout=subprocess.DEVNULL)
    return subprocess.run(["llvm-readobj", "--coff-resources", obj], check=True,
                          capture_output=True, text=True).stdout


def parse(text):
    """(type, id, language) -> data bytes, from the listing's tree and hex dumps."""
    resources = {}
    kind = name = language = None
    data = None
    for line in text.splitlines():
        if m := re.match(r"\s*Type: .*\(ID (\d+)\)", line):
            kind = int(m[1])
        elif m := re.match(r"\s*Name: .*\(ID (\d+)\)", line):
            name = int(m[1])
        elif m := re.match(r"\s*Language: .*\(ID (\d+)\)", line):
            language = int(m[1])
        elif re.match(r"\s*Data \($", line):
            data = bytearray()
        elif data is not None and (m := re.match(r"\s*[0-9A-F]{4}: ((?:[0-9A-F]{2,8} ?)+)", line)):
            data += bytes.fromhex(m[1].replace(" ", ""))
        elif data is not None and re.match(r"\s*\)$", line):
            resources[(kind, name, language)] = bytes(data)
            data = None
    return resources


def version_strings(block):
    """Reads VS_VERSIONINFO: the fixed part and the string tables with their keys in order."""
    def node(offset):
        length, value_length, is_text = struct.unpack_from("<HHH", block, offset)
        end = block.index(b"\0\0", offset + 6)
        while (end - offset - 6) % 2:
            end = block.index(b"\0\0", end + 1)
        key = block[offset + 6:end].decode("utf-16-le")
        value_at = (end + 2 + 3) & ~3
        return length, value_length, is_text, key, value_at

    length, value_length, _, key, value_at = node(0)
    fixed = struct.unpack_from("<13I", block, value_at)
    tables = {}
    translation = None
    child = (value_at + value_length + 3) & ~3
    while child < length:
        c_length, _, _, c_key, c_value = node(child)
        grandchild = c_value
        while grandchild < child + c_length:
            g_length, g_value_length, g_text, g_key, g_value = node(grandchild)
            if c_key == "StringFileInfo":
                entries = []
                item = g_value
                while item < grandchild + g_length:
                    i_length, i_value_length, _, i_key, i_value = node(item)
                    text = block[i_value:i_value + 2 * i_value_length].decode("utf-16-le")
                    entries.append((i_key, text.rstrip("\0")))
                    item = (item + i_length + 3) & ~3
                tables[g_key] = entries
            elif g_key == "Translation":
                translation = struct.unpack_from("<HH", block, g_value)
            grandchild = (grandchild + g_length + 3) & ~3
        child = (child + c_length + 3) & ~3
    return key, fixed, tables, translation


def main():
    executable = sys.argv[1]
    with tempfile.TemporaryDirectory() as workdir:
        resources = parse(listing(executable, Path(workdir)))

    italian = 0x0410
    expected_sizes = {(3, 1): 744, (3, 2): 296, (14, 128): 34, (5, 102): None, (16, 1): None}
    check(len(resources) == len(expected_sizes), f"resources: {sorted(resources)}")
    for (kind, ident), size in expected_sizes.items():
        data = resources.get((kind, ident, italian))
        check(data is not None, f"type {kind} id {ident} language 0x0410 missing")
        if data is not None and size is not None:
            check(len(data) == size, f"type {kind} id {ident}: {len(data)} bytes, expected {size}")

    group = resources.get((14, 128, italian), b"")
    if len(group) == 34:
        check(struct.unpack_from("<HHH", group) == (0, 1, 2), "icon directory header")
        for index, (size, image_id, byte_count) in enumerate([(32, 1, 744), (16, 2, 296)]):
            w, h, colours, reserved, planes, bits, count, ident = struct.unpack_from(
                "<BBBBHHIH", group, 6 + 14 * index)
            check((w, h, colours, reserved, planes, bits, count, ident) ==
                  (size, size, 16, 0, 1, 4, byte_count, image_id), f"icon directory entry {index}")
    for image_id, size in [(1, 32), (2, 16)]:
        image = resources.get((3, image_id, italian), b"")
        if len(image) >= 40:
            header = struct.unpack_from("<IiiHH", image)
            check(header == (40, size, 2 * size, 1, 4), f"icon image {image_id} header {header}")

    version = resources.get((16, 1, italian))
    if version is not None:
        key, fixed, tables, translation = version_strings(version)
        check(key == "VS_VERSION_INFO", f"version key {key}")
        check(fixed == (0xFEEF04BD, 0x00010000, 0x00010000, 0x00000001, 0x00010000, 0x00000001,
                        0x3F, 0, 4, 1, 0, 0, 0), f"version fixed part {[hex(v) for v in fixed]}")
        strings = tables.get("041004b0", [])
        keys = [k for k, _ in strings]
        check(list(tables) == ["041004b0"], f"string tables {list(tables)}")
        check(keys == ["Comments", "CompanyName", "FileDescription", "FileVersion", "InternalName",
                       "LegalCopyright", "LegalTrademarks", "OriginalFilename", "PrivateBuild",
                       "ProductName", "ProductVersion", "SpecialBuild"], f"version keys {keys}")
        values = dict(strings)
        for k, v in {"Comments": "", "CompanyName": "", "FileDescription": "Numerello Bin-Dec-Hex-Oct",
                     "FileVersion": "1, 0, 0, 1", "InternalName": "Numerello",
                     "LegalTrademarks": "", "OriginalFilename": "Numerello.EXE", "PrivateBuild": "",
                     "ProductName": "Numerello di base", "ProductVersion": "1, 0, 0, 1",
                     "SpecialBuild": ""}.items():
            check(values.get(k) == v, f"{k} = {values.get(k)!r}, expected {v!r}")
        copyright_line = values.get("LegalCopyright", "")
        check(copyright_line != "" and "\n" not in copyright_line, "LegalCopyright is one line")
        check(translation == (0x0410, 0x04B0), f"translation {translation}")

    return summary()


if __name__ == "__main__":
    sys.exit(main())
