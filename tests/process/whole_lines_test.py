# SPDX-License-Identifier: MIT
"""numerello-convert's output when writing fails part-way or the descriptors are non-blocking,
run as a user runs it:
- a file that reaches its size limit (RLIMIT_FSIZE, with SIGXFSZ ignored, so that the kernel
  takes part of a block and fails the next write) and, as root, a real 100 KiB tmpfs in a mount
  namespace of the test's own: exit 3, one line naming the failure, and a file that ends in a
  whole line and is the start of the full output;
- a non-blocking pipe on standard output read slowly, and a non-blocking standard input whose
  lines come late: the whole output and exit 0 (the converter waits with poll);
- `| head -n 1`: the converter ends by SIGPIPE (status 141 in a shell), as Unix filters do.

Usage: whole_lines_test.py NUMERELLO_CONVERT"""

import fcntl
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from checks import check, summary

program = sys.argv[1]
work = tempfile.mkdtemp()
lines = "".join(f"dec\tdec\t{i}.5\n" for i in range(30000)).encode()
full = subprocess.run([program, "--batch"], input=lines, capture_output=True, check=True).stdout
check(len(full) > 300 * 1024, f"the full output is too short to overflow: {len(full)} bytes")


def whole_prefix(name, data):
    """The kept output: whole lines from the start of the full output."""
    check(data == b"" or data.endswith(b"\n"), f"{name}: ends in a cut line: {data[-30:]!r}")
    check(full.startswith(data), f"{name}: not the start of the full output")
    check(len(data) > 0, f"{name}: nothing was kept")


# A size limit: the kernel writes what fits below it, then fails with EFBIG.
limit = 100 * 1024 + 123


def limited():
    resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


path = os.path.join(work, "limited")
with open(path, "wb") as out:
    run = subprocess.run([program, "--batch"], input=lines, stdout=out, stderr=subprocess.PIPE,
                         preexec_fn=limited)
check(run.returncode == 3, f"size limit: status {run.returncode}")
check(run.stderr == b"numerello-convert: cannot write the output: File too large\n",
      f"size limit: stderr {run.stderr!r}")
kept = open(path, "rb").read()
whole_prefix("size limit", kept)
check(len(kept) <= limit and len(kept) > limit - 64, f"size limit: {len(kept)} bytes kept")

# A real full file system, where the test may mount one in a namespace of its own (root, and a
# kernel or container that allows mount namespaces; a chroot needs the mount propagation left as
# it is). Where the mount cannot be made, that part is left out, saying so: the size limit above
# already makes the kernel write part of a block and fail the next write.
if os.geteuid() == 0 and shutil.which("unshare"):
    script = ('mount -t tmpfs -o size=100k tmpfs "$1" || exit 99; '
              '"$2" --batch <"$3" >"$1/out"; echo $? >"$4/status"; cp "$1/out" "$4/out"')
    with open(os.path.join(work, "lines"), "wb") as f:
        f.write(lines)
    mount = os.path.join(work, "mnt")
    os.mkdir(mount)
    run = subprocess.run(["unshare", "--mount", "--propagation", "unchanged", "sh", "-c", script,
                          "sh", mount, program, os.path.join(work, "lines"), work],
                         capture_output=True)
    if os.path.exists(os.path.join(work, "status")):
        status = open(os.path.join(work, "status")).read().strip()
        check(status == "3", f"full disk: status {status}, {run.stderr!r}")
        check(b"cannot write the output: No space left on device\n" in run.stderr,
              f"full disk: stderr {run.stderr!r}")
        whole_prefix("full disk", open(os.path.join(work, "out"), "rb").read())
    else:
        print(f"no tmpfs could be mounted here ({run.stderr.decode(errors='replace').strip()}): "
              "the real full file system is left out")
else:
    print("not root: the real full file system (a tmpfs in a mount namespace) is left out")


def nonblocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


# Standard output a non-blocking pipe whose reader is slow: the converter waits, loses nothing.
read_end, write_end = os.pipe()
nonblocking(write_end)
process = subprocess.Popen([program, "--batch"], stdin=subprocess.PIPE, stdout=write_end,
                           stderr=subprocess.PIPE)
os.close(write_end)


def feed(data):
    """Writes data to the converter's standard input; a converter that has ended takes no more."""
    try:
        process.stdin.write(data)
        process.stdin.close()
    except BrokenPipeError:
        pass


feeder = threading.Thread(target=feed, args=(lines,))
feeder.start()
time.sleep(0.5)
received = b""
with os.fdopen(read_end, "rb") as reader:
    while chunk := reader.read(4096):
        received += chunk
feeder.join()
status = process.wait(timeout=60)
check(status == 0 and received == full,
      f"non-blocking stdout: status {status}, {len(received)} of {len(full)} bytes, "
      f"{process.stderr.read()!r}")

# Standard input a non-blocking pipe whose lines come late.
read_end, write_end = os.pipe()
nonblocking(read_end)
process = subprocess.Popen([program, "--batch"], stdin=read_end, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
os.close(read_end)
try:
    for line in (b"dec\tbin\t10.625\n", b"hex\tdec\tFF.8\n"):
        time.sleep(0.3)
        os.write(write_end, line)
except BrokenPipeError:
    pass  # the converter ended before it read them
os.close(write_end)
out, err = process.communicate(timeout=60)
check(process.returncode == 0 and out == b"1010.101\n255.500000\n",
      f"non-blocking stdin: status {process.returncode}, {out!r}, {err!r}")

# A reader that stops early: the next write gets SIGPIPE, as for any filter.
process = subprocess.Popen([program, "--batch"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
feeder = threading.Thread(target=feed, args=(lines * 4,), daemon=True)
feeder.start()
first = process.stdout.readline()
process.stdout.close()
status = process.wait(timeout=60)
check(first == b"0.500000\n" and status == -signal.SIGPIPE,
      f"| head -n 1: first line {first!r}, status {status}")

shutil.rmtree(work, ignore_errors=True)
sys.exit(summary())
