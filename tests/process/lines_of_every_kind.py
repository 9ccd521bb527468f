#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes batch lines of every kind, the same bytes for the same count and seed, for comparing two
converters (another architecture's, another build's) over --batch, --json and --explain:
   lines_of_every_kind.py COUNT SEED OUT

Besides short valid numerals in every base with and without fractions: boundaries of the double
(subnormals, the largest double, just beyond it, exact ties at the 53rd bit), long numerals (up to
a few thousand digits, which take the explanation's exact paths), characters that are no digit,
a second point, non-ASCII characters and invalid UTF-8, carriage returns, empty numerals, the
sentinel bases, and malformed lines (too few tabs, unknown base names)."""
import random
import sys

BASES = ["dec", "hex", "bin", "oct"]
DIGITS = {"dec": "0123456789", "hex": "0123456789ABCDEFabcdef", "bin": "01", "oct": "01234567"}
RADIX = {"dec": 10, "hex": 16, "bin": 2, "oct": 8}


def digits(rng, base, n):
    return "".join(rng.choice(DIGITS[base]) for _ in range(n))


def in_base(value, base):
    """The integer value written in base (no sign)."""
    radix, alphabet = RADIX[base], "0123456789ABCDEF"
    out = ""
    while True:
        value, digit = divmod(value, radix)
        out = alphabet[digit] + out
        if value == 0:
            return out


def fraction_in_base(numerator, shift, base, places):
    """numerator / 2^shift written with places fractional digits in base (exact when it ends)."""
    radix, alphabet = RADIX[base], "0123456789ABCDEF"
    whole, rest = divmod(numerator, 1 << shift)
    out = in_base(whole, base) + "."
    for _ in range(places):
        rest *= radix
        digit, rest = divmod(rest, 1 << shift)
        out += alphabet[digit]
        if rest == 0:
            break
    return out


def boundary(rng):
    """A numeral at an edge of the double: subnormal, near the largest, or a tie at the last bit."""
    base = rng.choice(BASES)
    kind = rng.randrange(4)
    if kind == 0:  # a subnormal or the smallest normals
        significand = rng.randrange(1, 1 << rng.choice([1, 8, 30, 52]))
        return base, fraction_in_base(significand, 1074, base, 1200)
    if kind == 1:  # the largest double, and just past it
        top = ((1 << 53) - 1) << 971
        return base, in_base(top + rng.choice([0, 1 << 969, (1 << 970) - 1, 1 << 970]), base)
    if kind == 2:  # a tie between two doubles
        significand = (rng.randrange(1 << 52, 1 << 53) << 1) | 1
        shift = rng.randrange(0, 60)
        return base, fraction_in_base(significand, shift + 1, base, 400)
    return base, in_base(rng.randrange(1 << 53, 1 << 70), base)  # integers past 2^53


def numeral(rng):
    kind = rng.random()
    if kind < 0.45:
        base = rng.choice(BASES)
        n = rng.choice([1, 2, 3, 8, 15, 16, 17, 20, 30, 53, 64, 120])
        text = digits(rng, base, n)
        if rng.random() < 0.7:
            cut = rng.randrange(0, n + 1)
            text = text[:cut] + "." + text[cut:]
        return base, text
    if kind < 0.60:
        return boundary(rng)
    if kind < 0.66:  # long: the slower paths of the reader and of the explanation
        base = rng.choice(BASES)
        n = rng.choice([400, 1100, 3000])
        text = digits(rng, base, n)
        cut = rng.randrange(0, n + 1)
        return base, text[:cut] + "." + text[cut:]
    base = rng.choice(BASES)
    text = digits(rng, base, rng.randrange(1, 12))
    at = rng.randrange(0, len(text) + 1)
    bad = rng.choice(["x", "-", "+", " ", "..", ".", "G", "9", "2", "é", "٣", "€", "😀", "\u200b",
                      "\u202e", "\x1b[31m", "\x7f", "\u00a0", "ｆ", "\ufeff"])
    return base, text[:at] + bad + text[at:]


def line(rng):
    kind = rng.random()
    if kind < 0.03:  # malformed: too few tabs, or a base name that is no base
        return rng.choice([b"dec\n", b"dec\tbin\n", b"\n", b"decimal\tbin\t5\n", b"dec\tbase\t5\n",
                           b"dec bin 5\n", b"\tbin\t1\n"])
    source, text = numeral(rng)
    if rng.random() < 0.06:
        source = "none"
    target = rng.choice(BASES + ["none"] if rng.random() < 0.1 else BASES)
    if rng.random() < 0.2:
        source, target = source.upper(), target.capitalize()
    data = f"{source}\t{target}\t{text}".encode()
    extra = rng.random()
    if extra < 0.02:
        data += rng.choice([b"\xff", b"\xc3", b"\xe2\x82", b"\xed\xa0\x80", b"\xf4\x90\x80\x80"])
    elif extra < 0.04:
        data += b"\r"
    elif extra < 0.05:
        data = data.split(b"\t")[0] + b"\t" + data.split(b"\t")[1] + b"\t"
    return data + b"\n"


def main():
    count, seed, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    rng = random.Random(seed)
    with open(out, "wb") as f:
        f.write(b"".join(line(rng) for _ in range(count)))


main()
