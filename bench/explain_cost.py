#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What an explanation costs against the plain conversion of the same line, on crafted lines.

The worst lines for --json and --explain are long numerals whose difference numeral - double
lies next to a boundary of its four-digit rounding: the bounds cannot decide, and the exact path
multiplies integers as long as the numeral. For each base and length this makes one such
"1." + digits numeral: in bases 2, 8 and 16 the difference is the largest fraction of that many
digits below (m + 1/2) * 10^-j, a boundary, within 2^-E of it (E the fraction's bits, j about
half of E's decimal digits); in base 10 it is (m + 1/2) * 10^-j plus one unit of the last place.
Each runs as a one-line --batch, plain and with --json, in turn (A B A B ...), and the medians'
ratio is printed; the target is 20 at most.

    bench/explain_cost.py build/default/cli/numerello-convert [--lengths 32767,1048568] [--runs 5]

The lines are kept in ~/.cache/numerello-bench (making a 1 MiB one takes Python several seconds).
"""
import argparse
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

DIGITS = "0123456789ABCDEF"
BITS = {"bin": 1, "oct": 3, "hex": 4}


def crafted(base, length, m=1234):
    """The numeral, "1." and length - 2 fraction digits."""
    places = length - 2
    if base == "dec":
        j = places // 2
        tie = str(10 * m + 5)  # (m + 1/2) * 10^-(j - 1) ... as digits at places j to j + 4
        fraction = "0" * (j - 1) + tie + "0" * (places - j - 4 - 1) + "1"
        return "1." + fraction
    bits = BITS[base]
    e = bits * places
    j = round(e / 2 * math.log10(2))
    magnitude = ((2 * m + 1) << (e - 1 - j)) // 5 ** j
    digits = []
    for _ in range(places):
        digits.append(DIGITS[magnitude & ((1 << bits) - 1)])
        magnitude >>= bits
    return "1." + "".join(reversed(digits))


def line_file(base, length):
    cache = Path(os.environ.get("XDG_CACHE_HOME", Path.home() / ".cache")) / "numerello-bench"
    cache.mkdir(parents=True, exist_ok=True)
    path = cache / f"crafted-{base}-{length}.txt"
    if not path.exists():
        with tempfile.NamedTemporaryFile("w", dir=cache, delete=False) as out:
            out.write(f"{base}\tdec\t{crafted(base, length)}\n")
        os.replace(out.name, path)
    return path


def run(program, options, path):
    with open(path, "rb") as lines:
        start = time.perf_counter()
        done = subprocess.run([program, *options, "--batch"], stdin=lines,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
        elapsed = time.perf_counter() - start
    if done.returncode not in (0, 1):
        sys.exit(f"explain_cost: {program} {' '.join(options)} --batch failed on {path}: "
                 f"{done.stderr.decode(errors='replace').strip()}")
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--lengths", default="32767,1048568")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    worst = 0.0
    print(f"{'base':5} {'length':>8} {'plain s':>9} {'--json s':>9} {'ratio':>7}")
    for length in (int(n) for n in args.lengths.split(",")):
        for base in ("hex", "oct", "bin", "dec"):
            path = line_file(base, length)
            plain, explained = [], []
            for _ in range(args.runs):
                plain.append(run(args.program, [], path))
                explained.append(run(args.program, ["--json"], path))
            ratio = statistics.median(explained) / statistics.median(plain)
            worst = max(worst, ratio)
            print(f"{base:5} {length:>8} {statistics.median(plain):9.4f} "
                  f"{statistics.median(explained):9.4f} {ratio:7.1f}")
    print(f"worst ratio {worst:.1f} (target: 20 at most)")
    return 0 if worst <= 20 else 1


if __name__ == "__main__":
    sys.exit(main())
