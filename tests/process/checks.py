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


def need(*tools, modules=()):
    """Skips the test (status 77, which ctest counts as skipped) when a tool or Python module is
    missing, or fails it when NUMERELLO_REQUIRE_TOOLS=1 (the README's test command)."""
    import importlib.util
    import os
    import shutil
    import sys
    missing = [t for t in tools if shutil.which(t) is None]
    missing += [m for m in modules if importlib.util.find_spec(m) is None]
    if not missing:
        return
    if os.environ.get("NUMERELLO_REQUIRE_TOOLS") == "1":
        print("FAIL: missing", " ".join(missing))
        sys.exit(1)
    print("SKIP: missing", " ".join(missing))
    sys.exit(77)
