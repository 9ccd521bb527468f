#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Every quoted #include of the source tree against the rules of cmake/IncludeRules.txt.

    tests/include_rules_test.py SOURCE_DIR

An include is resolved as the compiler resolves it: beside the including file first, then from
the top of the tree. One line on stderr for each include a rule forbids, for an include of a
project file that is not there, and for a source folder that no rule names; exit status 1.
"""
import re
import sys
from pathlib import Path

SOURCES = {".cpp", ".h", ".inc", ".c"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_rules(path):
    rules = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        room, sep, allowed = line.partition(":")
        if not sep:
            sys.exit(f"include_rules_test.py: {path}:{number}: no ':' after the room")
        rules[room.strip()] = allowed.split()
    return rules


def room_of(relative, rooms):
    """The longest room that holds the path, or None."""
    best = None
    for room in rooms:
        if relative == room or relative.startswith(room + "/"):
            if best is None or len(room) > len(best):
                best = room
    return best


def main():
    top = Path(sys.argv[1]).resolve()
    rules = read_rules(top / "cmake" / "IncludeRules.txt")
    failures = []
    checked = 0
    for path in sorted(top.rglob("*")):
        relative = path.relative_to(top).as_posix()
        if path.suffix not in SOURCES or relative.startswith(("build", ".git")) or "/corpus/" in relative:
            continue
        room = room_of(relative, rules)
        if room is None:
            failures.append(f"{relative}: no rule of cmake/IncludeRules.txt names its folder")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            written = match.group(1)
            beside = path.parent / written
            target = beside if beside.exists() else top / written
            if not target.exists():
                if "/" in written:  # a project path that is not there
                    failures.append(f"{relative}:{number}: {written} is no file of the tree")
                continue  # a generated file of the build tree
            checked += 1
            included = target.resolve().relative_to(top).as_posix()
            other = room_of(included, rules)
            if other == room or rules[room] == ["*"]:
                continue
            allowed = rules[room]
            if other in allowed or included in allowed:
                continue
            failures.append(f"{relative}:{number}: {room}/ may not include {included} "
                            f"(cmake/IncludeRules.txt allows {room}: {' '.join(allowed) or 'nothing'})")
    for failure in failures:
        print(failure, file=sys.stderr)
    if checked < 100:
        print(f"include_rules_test.py: only {checked} includes read; is {top} the source tree?", file=sys.stderr)
        return 1
    print(f"{checked} includes read, {len(failures)} against the rules")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
