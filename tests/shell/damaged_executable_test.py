#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Copies of the built executable with a damaged .rsrc section fail loudly and cleanly.

Each copy gets its resource section replaced with objcopy (the same size, so the section's
bounds stay where the program expects them) and runs on Qt's offscreen platform. A damaged
template must end the process with status 1 and one line on standard error naming the template;
it must never exit 0 silently, hang, crash or build a huge window. Random bit flips in the
template may also leave a template that still reads: then the dialog comes up and runs until the
test stops it.
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

EXPECTED = "the dialog template 102 in the executable's resources is missing or damaged"
sys.path.insert(0, str(Path(__file__).resolve().parent))
from checks import check, summary  # noqa: E402


def entries(res):
    """(offset of the header, offset of the data, data size, type, id) of each resource."""
    offset = 0
    found = []
    while offset + 16 <= len(res):
        data_size, header_size = struct.unpack_from("<II", res, offset)
        if header_size < 16:
            break
        kind = struct.unpack_from("<HH", res, offset + 8)
        name = struct.unpack_from("<HH", res, offset + 12)
        found.append((offset, offset + header_size, data_size,
                      kind[1] if kind[0] == 0xFFFF else None, name[1] if name[0] == 0xFFFF else None))
        offset = (offset + header_size + data_size + 3) // 4 * 4
    return found


def skip_name(data, at):
    """The offset after a name-or-ordinal field."""
    first = struct.unpack_from("<H", data, at)[0]
    if first == 0xFFFF:
        return at + 4
    while struct.unpack_from("<H", data, at)[0] != 0:
        at += 2
    return at + 2


def template_fields(data, start):
    """Offsets (in the .res) of the template's count, cx, cy, point size and first class atom."""
    menu = skip_name(data, start + 18)
    klass = skip_name(data, menu)
    caption = skip_name(data, klass)
    point_size = caption
    face = caption + 2
    while struct.unpack_from("<H", data, face)[0] != 0:
        face += 2
    first_item = (face + 2 + 3) // 4 * 4
    return {"count": start + 8, "cx": start + 14, "cy": start + 16, "point": point_size,
            "class": first_item + 18}


def run(executable, rsrc, runtime, workdir, label):
    """Status (None when it was still running at the timeout) and standard error of a copy."""
    section = workdir / "section.bin"
    section.write_bytes(rsrc)
    copy = workdir / "numerello"
    subprocess.run(["objcopy", f"--update-section=.rsrc={section}", executable, copy], check=True)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=str(runtime))
    try:
        done = subprocess.run([str(copy)], env=env, capture_output=True, text=True, timeout=4)
        return done.returncode, done.stderr
    except subprocess.TimeoutExpired:
        return None, ""


def main():
    executable = Path(sys.argv[1])
    with tempfile.TemporaryDirectory() as tmp:
        workdir = Path(tmp)
        runtime = workdir / "runtime"
        runtime.mkdir(mode=0o700)
        extracted = workdir / "extracted.res"
        subprocess.run(["objcopy", "-O", "binary", "--only-section=.rsrc", executable, extracted],
                       check=True)
        res = extracted.read_bytes()
        dialog = [e for e in entries(res) if e[3] == 5 and e[4] == 102]
        check(len(dialog) == 1, "the dialog template is in the section")
        if not dialog:
            return summary()
        header, start, size, _, _ = dialog[0]
        fields = template_fields(res, start)

        def patched(changes):
            data = bytearray(res)
            for at, fmt, value in changes:
                struct.pack_into(fmt, data, at, value)
            return bytes(data)

        def cut(at):
            return res[:at] + bytes(len(res) - at)

        damaged = {
            "cut inside the template": cut(start + size // 2),
            "cut inside the template's header": cut(start + 10),
            "cut before the template's resource header ends": cut(header + 20),
            "all zero": bytes(len(res)),
            "template retyped": patched([(header + 10, "<H", 6)]),
            "control count 0xFFFF": patched([(fields["count"], "<H", 0xFFFF)]),
            "size 0 x 0": patched([(fields["cx"], "<h", 0), (fields["cy"], "<h", 0)]),
            "width -32768": patched([(fields["cx"], "<h", -32768)]),
            "size 32767 x 32767": patched([(fields["cx"], "<h", 32767), (fields["cy"], "<h", 32767)]),
            "point size 32767": patched([(fields["point"], "<H", 32767)]),
            "point size 2000": patched([(fields["point"], "<H", 2000)]),
            "point size 0": patched([(fields["point"], "<H", 0)]),
            "unknown control class": patched([(fields["class"], "<H", 0x85)]),
        }
        for label, rsrc in damaged.items():
            status, err = run(executable, rsrc, runtime, workdir, label)
            check(status == 1, f"{label}: exit status {status}, expected 1")
            check(err == f"numerello: {EXPECTED}\n", f"{label}: standard error {err!r}")

        # Bit flips anywhere in the template: a message and status 1, or a dialog that comes up.
        rng = random.Random(20261218)
        outcomes = {"reported": 0, "shown": 0}
        for _ in range(10):
            data = bytearray(res)
            at = start + rng.randrange(size)
            data[at] ^= 1 << rng.randrange(8)
            status, err = run(executable, bytes(data), runtime, workdir, "flip")
            if status is None:
                outcomes["shown"] += 1
                continue
            outcomes["reported"] += 1
            check(status == 1 and err == f"numerello: {EXPECTED}\n",
                  f"bit flip at template byte {at - start}: status {status}, error {err!r}")
        print(f"bit flips: {outcomes}")
    return summary()




if __name__ == "__main__":
    sys.exit(main())
