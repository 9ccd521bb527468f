# SPDX-License-Identifier: MIT
"""Every fact of numerello-convert --json, checked against an independent computation in exact
rational arithmetic (Python's fractions and its own shortest float text) over random requests:
the value in each form, the IEEE 754 fields, exactness and the difference rounded half to even
to four significant digits, the "%f" rounding, the full fraction length, and why a read failed
(invalid UTF-8 told only where the decoder replaced bytes).

Usage: explain_facts_test.py NUMERELLO_CONVERT"""

import codecs
import json
import math
import random
import struct
import subprocess
import sys
from fractions import Fraction

from checks import check, summary

sys.set_int_max_str_digits(0)
program = sys.argv[1]
rng = random.Random(20261219)

SOURCES = {"dec": 10, "hex": 16, "bin": 2, "oct": 8, "none": 0}
TARGETS = {"bin": 2, "hex": 16, "oct": 8, "dec": 10, "none": 0}
BASE_NAME = {2: "binary", 8: "octal", 10: "decimal", 16: "hexadecimal", 0: "none"}
DIGITS = "0123456789ABCDEF"


def digit_value(c):
    if "0" <= c <= "9":
        return ord(c) - 48
    if "a" <= c.lower() <= "f" and c.isascii():
        return ord(c.lower()) - 87
    return 100


def numeral_value(text, base):
    whole, _, fraction = text.partition(".")
    value = Fraction(0)
    for c in whole:
        value = value * base + digit_value(c)
    if fraction:
        digits = 0
        for c in fraction:
            digits = digits * base + digit_value(c)
        value += Fraction(digits, base ** len(fraction))
    return value


def exact_decimal(value):
    f = Fraction(value)
    k = f.denominator.bit_length() - 1  # a power of two
    digits = str(f.numerator * 5**k).rjust(k + 1, "0")
    text = digits[: len(digits) - k] + ("." + digits[len(digits) - k :] if k else "")
    return text.rstrip("0").rstrip(".") if "." in text else text


def significant(text):
    text = text.split("e")[0].replace(".", "")
    text = text.strip("0")
    return len(text)


def rounded_difference(d):
    """d rounded half to even to four significant digits, as "-2.188e-4"."""
    sign = "+" if d > 0 else "-"
    d = abs(d)
    k = len(str(d.numerator)) - len(str(d.denominator))
    while Fraction(10) ** k > d:
        k -= 1
    while Fraction(10) ** (k + 1) <= d:
        k += 1
    n = d / Fraction(10) ** (k - 3)
    q = math.floor(n)
    r = n - q
    if r > Fraction(1, 2) or (r == Fraction(1, 2) and q % 2 == 1):
        q += 1
    if q == 10000:
        q, k = 1000, k + 1
    return f"{sign}{q // 1000}.{q % 1000:03d}e{k:+d}"


def full_fraction_digits(value, bits_per_digit):
    f = Fraction(value)
    fraction = f - math.floor(f)
    if fraction == 0:
        return 0
    k = fraction.denominator.bit_length() - 1
    return -(-k // bits_per_digit)


def decode_recording(raw):
    """The text as the converter decodes it, and the code-point positions (1-based) of each
    U+FFFD the decoder put, with the bytes it stands for."""
    replaced = []

    def handler(error):
        replaced.append((error.start, error.end))
        return ("\ufffd", error.end)

    codecs.register_error("numerello-record", handler)
    text = raw.decode("utf-8", "numerello-record")
    # The position of each replacement in characters: count code points before its bytes.
    positions = {}
    for start, end in replaced:
        before = raw[:start].decode("utf-8", "replace")
        positions[len(before) + 1] = (start, end)
    return text, positions


def expected_failure(text, base, positions, raw):
    point = False
    for position, c in enumerate(text, 1):
        if c == ".":
            if point:
                return {"kind": "second point", "position": position, "code_point": 46}
            point = True
            continue
        if digit_value(c) < base:
            continue
        failure = {"kind": "character", "position": position, "code_point": ord(c)}
        if position in positions:
            # The run of adjacent replacements from here on.
            start, end = positions[position]
            p = position + 1
            while p in positions and positions[p][0] == end:
                end = positions[p][1]
                p += 1
            failure["kind"] = "invalid utf-8"
            failure["bytes"] = list(raw[start:end])
        return failure
    return {"kind": "range", "position": 0, "code_point": 0}


def random_numeral(base):
    alphabet = DIGITS[:base] + (DIGITS[10:].lower() if base == 16 else "")
    kind = rng.random()
    length = rng.choice([1, 2, 5, 10, 15, 16, 17, 20, 25, 40, 60, 120, 400])
    digits = "".join(rng.choice(alphabet) for _ in range(length))
    if kind < 0.55:
        cut = rng.randrange(0, len(digits) + 1)
        return (digits[:cut] + "." + digits[cut:]).encode()
    if kind < 0.75:
        return digits.encode()
    # Something that fails: a bad character, invalid or typed U+FFFD, a second point.
    bad = rng.choice([b"G", b"\xff", b"\xff\xfe", b"\xef\xbf\xbd", b"\xed\xa0\x80", b"\xc3",
                      b".", b"\xc3\xa8", b"-", b" "])
    cut = rng.randrange(0, len(digits) + 1)
    return digits[:cut].encode() + b"." + digits[cut:].encode() + bad + b"1"


requests = []
for _ in range(4000):
    source = rng.choice(list(SOURCES))
    target = rng.choice(list(TARGETS))
    base = SOURCES[source] or rng.choice([2, 8, 10, 16])
    requests.append((source, target, random_numeral(base)))


def run(batch):
    lines = b"".join(f.encode() + b"\t" + t.encode() + b"\t" + n + b"\n" for f, t, n in batch)
    result = subprocess.run([program, "--json", "--batch"], input=lines, capture_output=True,
                            timeout=300)
    out = result.stdout.decode("utf-8").splitlines()
    check(len(out) == len(batch), f"{len(out)} JSON lines for {len(batch)} requests")
    return [json.loads(line) for line in out]


def verify(batch, answers):
    ties = 0
    compared = 0
    for (source, target, raw), got in zip(batch, answers):
        where = f"{source} {target} {raw[:60]!r}"
        base = SOURCES[source]
        text, positions = decode_recording(raw)
        if "value_hex" in got:
            v = float.fromhex(got["value_hex"])
            check(got["value_exact"] == exact_decimal(v), f"{where}: value_exact")
            shortest = got["value_shortest"]
            check(float(shortest) == v and significant(shortest) == significant(repr(v)),
                  f"{where}: value_shortest {shortest} for {v!r}")
            bits = struct.unpack("<Q", struct.pack("<d", v))[0]
            fields = got["ieee754"]
            biased = (bits >> 52) & 0x7FF
            significand = bits & ((1 << 52) - 1)
            kind = "normal" if biased else ("subnormal" if significand else "zero")
            check(fields["exponent_biased"] == biased and
                  fields["significand"] == f"0x{significand:013x}" and fields.get("class") == kind,
                  f"{where}: ieee754 {fields}")
            if target in ("bin", "oct", "hex") and got["error"] is None:
                bpd = {"bin": 1, "oct": 3, "hex": 4}[target]
                check(got["fraction_digits_full"] == full_fraction_digits(v, bpd),
                      f"{where}: fraction_digits_full {got['fraction_digits_full']}")
        if base and got["decimal"] != "Errore":
            d = numeral_value(text, base) - Fraction(v)
            compared += 1
            expected = None if d == 0 else rounded_difference(d)
            check(got.get("exact") == (d == 0) and got.get("difference") == expected,
                  f"{where}: difference {got['difference']}, expected {expected}")
            if d != 0:
                n = abs(d) / Fraction(10) ** (int(expected.split("e")[1]) - 3)
                ties += (n - math.floor(n)) == Fraction(1, 2)
            decimals = exact_decimal(v).partition(".")[2]
            check(got["decimal_rounded"] == (len(decimals) > 6), f"{where}: decimal_rounded")
        if base and got["decimal"] == "Errore":
            failure = expected_failure(text, base, positions, raw)
            check(got["error"] == failure, f"{where}: error {got['error']}, expected {failure}")
    return compared, ties


answers = run(requests)
compared, _ = verify(requests, answers)
check(compared > 1500, f"only {compared} requests were compared with the double")

# Ties: numerals that differ from a double by exactly half a unit of the fourth digit, found from
# the doubles the first run read.
tie_requests = []
for (source, target, raw), got in zip(requests, answers):
    if source != "dec" or "value_hex" not in got or got["decimal"] == "Errore":
        continue
    v = Fraction(float.fromhex(got["value_hex"]))
    if v == 0:
        continue
    offset = Fraction(rng.randrange(1000, 10000) * 10 + 5, 10 ** rng.randrange(25, 32)) * \
        Fraction(10) ** (len(str(math.floor(v))) - 1)
    shifted = v + offset if rng.random() < 0.5 else v - offset
    if shifted <= 0:
        continue
    k = shifted.denominator.bit_length() + 40  # enough decimals for the offset's digits
    scaled = shifted.numerator * 10**k // shifted.denominator
    if Fraction(scaled, 10**k) != shifted:
        continue
    digits = str(scaled).rjust(k + 1, "0")
    tie_requests.append(("dec", "hex", (digits[:-k] + "." + digits[-k:]).encode()))
# Dyadic ties: large integers plus 7/32 (0.21875) or 3/64 (0.046875), below half a unit.
for value in [2**56 + 8, 2**60 + 1024, 2**62 + 4096]:
    for hex_digits in ["38", "0C"]:
        tie_requests.append(("hex", "dec", f"{value:X}.{hex_digits}".encode()))
check(len(tie_requests) > 100, f"only {len(tie_requests)} tie requests")
_, ties = verify(tie_requests, run(tie_requests))
check(ties > 50, f"only {ties} ties were met exactly")

# Crafted: numerals whose difference numeral - double lies next to a boundary of its four-digit
# rounding, (m + 1/2) * 10^-j, within one unit of the numeral's last place on either side, from
# 10^-30 to below 10^-4000: there the bounds cannot decide, and the exact path (its products and
# its tries at the next decimal exponent) does.
crafted = []
for bits, name in ((4, "hex"), (3, "oct"), (1, "bin")):
    for places in (300, 3000, 12000):
        e = bits * places
        for j in (30, int(e * 0.30103 * 0.4), int(e * 0.30103 * 0.9)):
            m = rng.randrange(1000, 10000)
            below = ((2 * m + 1) << (e - 1 - j)) // 5**j
            for magnitude in (below, below + 1):
                digits = "".join(DIGITS[(magnitude >> (bits * i)) & ((1 << bits) - 1)]
                                 for i in reversed(range(places)))
                crafted.append((name, "dec", ("1." + digits).encode()))
for places in (300, 3000, 12000):
    for j in (30, places // 3, places * 2 // 3):
        tie = str(10 * rng.randrange(1000, 10000) + 5)
        fraction = "0" * (j - 1) + tie + "0" * (places - j - len(tie))
        for last in ("0", "1"):
            crafted.append(("dec", "hex", ("1." + fraction[:-1] + last).encode()))
        below = str(int(fraction) - 1).rjust(places, "0")
        crafted.append(("dec", "hex", ("1." + below).encode()))
crafted_answers = run(crafted)
verify(crafted, crafted_answers)
check(all(a.get("difference") not in (None, "0") for a in crafted_answers),
      "a crafted numeral came out exact")

# JSON that any reader takes back to the same text, with nothing a terminal would obey and
# nothing invisible standing raw in it (checked with Python's own Unicode data).
import unicodedata  # noqa: E402
hostile = [b"\xe2\x80\xae", b"\xe2\x81\xa6", b"\xe2\x80\xa8", b"\xc2\x9b", b"\x7f",
           b"\xef\xbb\xbf", b"\xe2\x80\x8b", b"\xd8\x9c", b"\xf3\xa0\x80\x81", b"\xff",
           b"\xed\xa0\x80", b"\x1b[2J", b"\"", b"\\", b"\x01", b"1", b".", b"\xc3\xa8"]
raw_lines = [b"".join(rng.choice(hostile) for _ in range(rng.randrange(1, 8))) for _ in range(2000)]
result = subprocess.run([program, "--json", "--batch"],
                        input=b"".join(b"dec\tbin\t" + r + b"\n" for r in raw_lines),
                        capture_output=True, timeout=300)
out_lines = result.stdout.decode("utf-8").split("\n")[:-1]  # not at U+2028
check(len(out_lines) == len(raw_lines), "one JSON line for each hostile line")
for raw, line in zip(raw_lines, out_lines):
    unsafe = [c for c in line if unicodedata.category(c) in ("Cc", "Cf", "Zl", "Zp")]
    check(not unsafe, f"raw {[hex(ord(c)) for c in unsafe]} in the JSON of {raw!r}")
    check(json.loads(line)["input"] == raw.decode("utf-8", "replace"),
          f"{raw!r} does not come back from the JSON")

sys.exit(summary())
