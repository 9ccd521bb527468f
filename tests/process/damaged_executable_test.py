#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Copies of the built executable with a damaged .rsrc section fail loudly and cleanly.

Each copy gets its resource section replaced with objcopy (the same size, so the section's
bounds stay where the program expects them) and runs on a private Xvfb display. A damaged
template must end the process with status 1 and one line on standard error naming the template;
it must never exit 0 silently, hang, crash or build a huge window. Random bit flips in the
template may also leave a template that still reads: then the dialog must come up (a visible
window of the process, as xdotool finds it) and runs until the test stops it. A copy that neither
ends nor shows a window within four seconds has hung, and fails the test.
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

EXPECTED = "the dialog template 102 in the executable's resources is missing or damaged"
sys.path.insert(0, str(Path(__file__).resolve().parent))
from checks import check, need, summary  # noqa: E402

TIME_LIMIT = 4.0  # seconds for a copy to end or to show its window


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


def start_display():
    """A private Xvfb server and its display name; None when it does not come up."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()  # empty when the server ended without a display
    return server, (":" + number if number else None)


def window_shown(pid, display):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           env={**os.environ, "DISPLAY": display}, capture_output=True, timeout=10)
    return found.returncode == 0


def run(executable, rsrc, runtime, workdir, display):
    """The copy's exit status and standard error, or "shown" (its window came up, and it was
    stopped) or "hung" (neither within the time limit)."""
    section = workdir / "section.bin"
    section.write_bytes(rsrc)
    copy = workdir / "numerello"
    subprocess.run(["objcopy", f"--update-section=.rsrc={section}", executable, copy], check=True)
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(DISPLAY=display, XDG_RUNTIME_DIR=str(runtime))
    process = subprocess.Popen([str(copy)], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + TIME_LIMIT
    outcome = "hung"
    while time.monotonic() < deadline:
        try:
            _, err = process.communicate(timeout=0.2)
            return process.returncode, err
        except subprocess.TimeoutExpired:
            pass
        if window_shown(process.pid, display):
            outcome = "shown"
            break
    process.kill()
    process.communicate()
    return outcome, ""


def main():
    need("Xvfb", "xdotool", "objcopy")
    executable = Path(sys.argv[1])
    server, display = start_display()
    try:
        return examine(executable, display) if check(display is not None, "Xvfb did not start") \
            else summary()
    finally:
        server.kill()
        server.wait()


def examine(executable, display):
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
            status, err = run(executable, rsrc, runtime, workdir, display)
            check(status == 1, f"{label}: exit status {status}, expected 1")
            check(err == f"numerello: {EXPECTED}\n", f"{label}: standard error {err!r}")

        # Bit flips anywhere in the template: a message and status 1, or a dialog that comes up.
        rng = random.Random(20261218)
        outcomes = {"reported": 0, "shown": 0}
        for _ in range(10):
            data = bytearray(res)
            at = start + rng.randrange(size)
            data[at] ^= 1 << rng.randrange(8)
            status, err = run(executable, bytes(data), runtime, workdir, display)
            check(status != "hung", f"bit flip at template byte {at - start}: neither ended nor "
                                    f"showed a window within {TIME_LIMIT:g} s")
            if status == "shown":
                outcomes["shown"] += 1
                continue
            if status == "hung":
                continue
            outcomes["reported"] += 1
            check(status == 1 and err == f"numerello: {EXPECTED}\n",
                  f"bit flip at template byte {at - start}: status {status}, error {err!r}")
        print(f"bit flips: {outcomes}")
    return summary()




if __name__ == "__main__":
    sys.exit(main())
