#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per batch line of the whole `numerello-convert --batch` process, by callgrind: the
# difference of two runs over inputs of two sizes, for short lines (five requests cycled), lines
# of every kind (sentinels, bad characters, long and short), lines of 1,000 and 32,767 decimal
# digits, and five families of generated lines (4+4-digit decimals, hexadecimal fractions, binary
# numerals of 64 to 200 bits, 100-digit decimals, values below 1e-301, and those of them that no
# decimal of up to 17 digits reads back to); plain, with --json and with --explain, and
# what each explanation costs as a multiple of the plain line (the target: 20 at most); then
# plain lines of six more families (1,000 leading zeros, CRLF line ends, a non-ASCII character
# inside the numeral, hexadecimal to binary, 17 to 25 significant digits to octal, a million
# digits).
#   bench/batch_instructions.sh [BUILD_DIR]
set -euo pipefail
shopt -s inherit_errexit
if ! command -v valgrind >/dev/null; then
    echo "batch_instructions.sh: valgrind is missing (it is in the test profile: scripts/deps.sh test)" >&2
    exit 1
fi
build=${1:-$(dirname "$0")/../build/default}
convert=$build/cli/numerello-convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
random.seed(9)
def digits(n, alphabet="0123456789"):
    return "".join(random.choice(alphabet) for _ in range(n))
short = ["dec\tbin\t10.625\n", "dec\thex\t0.3\n", "hex\tdec\tFF.8\n", "oct\thex\t777.77\n",
         "bin\toct\t1011.0111\n"]
every = short + ["none\tdec\t42\n", "dec\tnone\t42\n", "dec\tbin\t12x4\n", "dec\thex\t1.2.3\n",
                 "hex\toct\t0.FFFFFFFFFFFFFFF\n", f"dec\thex\t{digits(60)}.{digits(40)}\n",
                 f"bin\tdec\t{digits(80, '01')}\n", "oct\tbin\t\n", "DEC\tHEX\t255\n"]
def long_line(n):
    return f"dec\thex\t12345.{digits(n - 6)}\n"
sets = {"short": (short, 100000, 300000), "every": (every, 100000, 300000),
        "d1000": ([long_line(1000)], 1000, 3000), "d32767": ([long_line(32767)], 50, 150),
        # fewer lines for the explanations, which cost about twenty plain ones each
        "short-x": (short, 10000, 30000), "every-x": (every, 10000, 30000)}
# Families of generated lines, each line drawn anew: 4+4-digit decimals, hexadecimal fractions,
# binary numerals of 64 to 200 bits with a fraction, 100-digit decimals.
HEX = "0123456789ABCDEF"
def exact_hex(bits):  # the double with these bits (below 1), every hexadecimal digit of it
    significand = bits & ((1 << 52) - 1) | (1 << 52 if bits >> 52 else 0)
    shift = max(bits >> 52, 1) - 1075  # value = significand * 2^shift, shift < 0
    places = (-shift + 3) // 4
    text = format(significand << (4 * places + shift), "X").rjust(places, "0")
    return "0." + text.rstrip("0")
families = {
    "dec44": lambda: f"dec\tbin\t{random.randint(0, 9999)}.{random.randint(0, 9999)}\n",
    "hexfrac": lambda: f"hex\tdec\t{digits(3, HEX)}.{digits(random.randint(1, 6), HEX)}\n",
    "bin64": lambda: f"bin\tbin\t1{digits(random.randint(63, 199), '01')}.{digits(random.randint(1, 20), '01')}\n",
    "dec100": lambda: f"dec\thex\t{digits(50)}.{digits(49)}\n",
    # values below 2^-1000 (about 1e-301), as the exact hexadecimal numerals of doubles
    # (subnormals and the smallest normals): the places of a 17-digit decimal there weigh
    # subnormal powers of ten
    "tiny": lambda: f"hex\tdec\t{exact_hex(random.randint(0, 23) << 52 | random.getrandbits(52) or 1)}\n",
    # counted plain only (the explanations' rows above cover them):
    "zeros": lambda: f"dec\thex\t{'0' * 1000}{digits(20)}\n",  # 1,000 leading zeros
    "crlf": lambda: random.choice(short).replace("\n", "\r\n"),  # CRLF line ends
    "utf8": lambda: f"dec\tbin\t{digits(3)}\u00e9{digits(3)}\n",  # a non-ASCII character inside
    "hexbin": lambda: f"hex\tbin\t{digits(6, HEX)}.{digits(4, HEX)}\n",
    # 17 to 25 significant decimal digits, to octal
    "dec25oct": lambda: (lambda n: f"dec\toct\t{digits(n - 8)}.{digits(8)}\n")(random.randint(17, 25)),
    # lines of a million digits (counted over 2 and 6 of them)
    "million": lambda: f"dec\thex\t{digits(500000)}.{digits(499999)}\n",
}
for name, line in families.items():
    for count in ((2, 6) if name == "million" else (10000, 30000)):
        with open(f"{work}/{name}-{count}.txt", "w", encoding="utf-8", newline="") as f:
            f.write("".join(line() for _ in range(count)))
for name, (lines, low, high) in sets.items():
    for count in (low, high):
        with open(f"{work}/{name}-{count}.txt", "w") as f:
            f.write("".join(lines[i % len(lines)] for i in range(count)))
PY
# The values of the tiny family that no decimal of up to 17 digits reads back to in Numerello
# (about one in twenty), where the retype search goes furthest, repeated to 1,000 and 3,000 lines.
"$convert" --batch --json <"$work/tiny-30000.txt" | paste - "$work/tiny-30000.txt" |
    awk -F'\t' '/"numerello_reads_back":null/ {print $2 "\t" $3 "\t" $4}' >"$work/pool.txt"
if [ ! -s "$work/pool.txt" ]; then
    echo "batch_instructions.sh: no value of the tiny family lacks a numeral to retype" >&2
    exit 1
fi
for count in 1000 3000; do
    awk -v n="$count" '{ line[NR] = $0 } END { for (i = 0; i < n; i++) print line[i % NR + 1] }' \
        "$work/pool.txt" >"$work/tinynone-$count.txt"
done
collected() {
    local counted
    local input=$1
    shift
    counted=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$convert" --batch "$@" <"$input" 2>&1 >/dev/null |
        awk '/Collected :/ {print $4}')
    if [[ ! $counted =~ ^[0-9]+$ ]]; then
        echo "batch_instructions.sh: callgrind counted nothing for $input $*" >&2
        exit 1
    fi
    echo "$counted"
}
per_line() { # FILE-STEM LOW HIGH [OPTION]
    local a b
    a=$(collected "$work/$1-$2.txt" ${4:+"$4"})
    b=$(collected "$work/$1-$3.txt" ${4:+"$4"})
    echo $(((b - a) / ($3 - $2)))
}
printf '%-28s %12s %12s %12s\n' workload plain --json --explain
for workload in "short 100000 300000 short lines" "every 100000 300000 lines of every kind" \
            "d1000 1000 3000 1,000-digit lines" "d32767 50 150 32,767-digit lines" \
            "dec44 10000 30000 4+4-digit decimals" "hexfrac 10000 30000 hexadecimal fractions" \
            "bin64 10000 30000 binary of 64-200 bits" "dec100 10000 30000 100-digit decimals" \
            "tiny 10000 30000 values below 1e-301" "tinynone 1000 3000 ... none to retype"; do
    read -r name low high label <<<"$workload"
    plain=$(per_line "$name" "$low" "$high")
    # The explanations of short lines from the smaller files.
    xname=$name xlow=$low xhigh=$high
    if [ -f "$work/$name-x-10000.txt" ]; then xname=$name-x xlow=10000 xhigh=30000; fi
    json=$(per_line "$xname" "$xlow" "$xhigh" --json)
    explain=$(per_line "$xname" "$xlow" "$xhigh" --explain)
    printf '%-28s %12s %7s %4s %7s %4s\n' "$label" "$plain" "$json" \
        "$(awk -v x="$json" -v p="$plain" 'BEGIN { printf "%.1fx", x / p }')" "$explain" \
        "$(awk -v x="$explain" -v p="$plain" 'BEGIN { printf "%.1fx", x / p }')"
done
for workload in "zeros 10000 30000 1,000 leading zeros" "crlf 10000 30000 CRLF line ends" \
            "utf8 10000 30000 non-ASCII inside numerals" "hexbin 10000 30000 hex->bin" \
            "dec25oct 10000 30000 dec->oct, 17-25 digits" "million 2 6 1,000,000-digit lines"; do
    read -r name low high label <<<"$workload"
    printf '%-28s %12s\n' "$label" "$(per_line "$name" "$low" "$high")"
done
