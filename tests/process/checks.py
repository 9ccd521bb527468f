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
    skip("missing " + " ".join(missing))


def skip(reason):
    """Ends the test as skipped (status 77), saying why, and leaves the reason where ctest's
    closing list of skips finds it (NUMERELLO_SKIP_DIR, named by NUMERELLO_TEST_NAME)."""
    import os
    import sys
    print("SKIP:", reason)
    directory, name = os.environ.get("NUMERELLO_SKIP_DIR"), os.environ.get("NUMERELLO_TEST_NAME")
    if directory and name:
        os.makedirs(directory, exist_ok=True)
        with open(os.path.join(directory, name), "w") as f:
            f.write(reason + "\n")
    sys.exit(77)
