# SPDX-License-Identifier: MIT
"""Counted checks and the closing "N passed, N failed" line, for the Python process tests (the
counterpart of checks.sh)."""

failures = []
counted = 0


def check(condition, message):
    global counted
    counted += 1
    if not condition:
        failures.append(message)
    return condition


def summary():
    """Prints every failure and the count line; answers the exit status."""
    for failure in failures:
        print("FAIL:", failure)
    print(f"{counted - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0
