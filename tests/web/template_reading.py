# SPDX-License-Identifier: MIT
"""The dialog's controls read from the resource script itself (a reading that shares nothing with
the program's template reader), and the rounding that turns dialog units into pixels."""

import re


def template_controls(path):
    """(statement, text, x, y, cx, cy, tab stop) for each control of the dialog, from the script
    itself: a reading that shares nothing with the program's template reader."""
    lines = open(path, encoding="utf-8").read().splitlines()
    first = next(i for i, line in enumerate(lines) if re.match(r"\w+ DIALOG ", line))
    begin = next(i for i in range(first, len(lines)) if lines[i].strip() == "BEGIN")
    # Edit boxes and push buttons are tab stops unless the script says otherwise; radio buttons
    # only where it says so.
    tab_stop_by_default = {"EDITTEXT", "PUSHBUTTON"}
    controls = []
    for line in lines[begin + 1:]:
        if line.strip() == "END":
            break
        statement, rest = line.split(None, 1)
        text = re.match(r'"([^"]*)",(.*)', rest)
        fields = [f.strip() for f in (text.group(2) if text else rest).split(",")]
        x, y, cx, cy = (int(f) for f in fields[1:5])
        style = ",".join(fields[5:])
        tab_stop = ("NOT WS_TABSTOP" not in style and
                    (statement in tab_stop_by_default or "WS_TABSTOP" in style))
        controls.append((statement, text.group(1) if text else "", x, y, cx, cy, tab_stop))
    return controls


def mul_div(value, numerator, denominator):
    product = value * numerator
    return (product + denominator // 2) // denominator
