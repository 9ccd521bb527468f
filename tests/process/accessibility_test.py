#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The dialog as a screen reader reads it, through AT-SPI (at-spi2-core and pyatspi).

Run under dbus-run-session: the program runs on an Xvfb display of its own with Qt's
accessibility bridge on; this script reads the accessible tree over the session's accessibility
bus, as Orca would, and uses the radio buttons' actions as an assistive technology does.
"""
import os
import subprocess
import sys
from pathlib import Path
import tempfile
import time

sys.path.insert(0, str(Path(__file__).resolve().parent))
from checks import check, need, summary  # noqa: E402

need("Xvfb", modules=["pyatspi"])
import pyatspi  # noqa: E402


def wait_for(find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    return None


def application(name):
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name and app.childCount > 0:
                return app
        return None
    return find


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def checked(buttons):
    return [b.name for b in buttons if "checked" in states(b)]


def do(button, action_name):
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == action_name:
            action.doAction(i)
            return True
    return False


def main():
    executable = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        runtime = os.path.join(tmp, "runtime")
        os.mkdir(runtime, 0o700)
        # Xvfb picks a free display and writes its number to the pipe.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        env = dict(os.environ, DISPLAY=f":{number}", XDG_RUNTIME_DIR=runtime,
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("WAYLAND_DISPLAY", None)
        program = subprocess.Popen([executable], env=env, stderr=subprocess.DEVNULL)
        try:
            app = wait_for(application(os.path.basename(executable)))
            check(app is not None, "the program did not appear on the accessibility bus")
            if app is not None:
                read_tree(app)
        finally:
            program.kill()
            program.wait()
            xvfb.kill()
            xvfb.wait()
    return summary()


def read_tree(app):
    window = app[0]
    check(window.getRoleName() == "dialog", f"window role {window.getRoleName()!r}")
    check(window.name == "Numerello", f"window name {window.name!r}")
    children = list(window)
    seen = [(c.getRoleName(), c.name, c.description) for c in children]
    expected = [("text", "Numero da convertire", ""), ("text", "Risultato", ""),
                ("push button", "Converti", "")]
    expected += [("radio button", n, "Base di arrivo") for n in ("Bin", "Hex", "Oct", "Dec")]
    expected += [("radio button", n, "Base di partenza") for n in ("Dec", "Hex", "Bin", "Oct")]
    expected += [("panel", "Numerello Bin - Dec - Hex - Oct", ""),
                 ("label", "Contatti: numerello@example.org", "")]
    check(seen == expected, f"children in this order: {seen}")
    if len(children) != len(expected):
        return
    output = children[1]
    check("read only" in states(output) and "editable" not in states(output),
          f"output box states {sorted(states(output))}")
    check("editable" in states(children[0]), f"input box states {sorted(states(children[0]))}")
    # Text put in by an assistive technology keeps the box's rules (the first line), and the box
    # reads as one run of text, whole: a run per offset makes a screen reader ask for every
    # character's attributes and drop the last one.
    box = children[0]
    try:
        box.queryEditableText().insertText(0, "10.625\n7", len("10.625\n7"))
    except NotImplementedError:
        check(False, "the input box has no editable text interface")
    wait_for(lambda: box.queryText().getText(0, -1) == "10.625" or None, 5)
    text = box.queryText()
    check(text.getText(0, -1) == "10.625", f"inserted text keeps its first line: {text.getText(0, -1)!r}")
    runs = {tuple(text.getAttributeRun(offset, False)[1:]) for offset in range(6)}
    check(runs == {(0, 6)}, f"the input box's text is one run, whole: {sorted(runs)}")
    try:
        output.queryEditableText()
        check(False, "the output box offers editable text")
    except NotImplementedError:
        pass

    target = children[3:7]
    source = children[7:11]
    # An assistive technology's toggle: checks one button and clears the rest of its group;
    # toggling the checked button again leaves it checked.
    for group, label in ((target, "target"), (source, "source")):
        # A change is waited for (a slow machine takes its time); the absence of one, for a while.
        check(do(group[1], "Toggle"), f"{label}: no Toggle action")
        wait_for(lambda: checked(group) == [group[1].name] or None, 5)
        check(checked(group) == [group[1].name], f"{label} after toggling the second: {checked(group)}")
        do(group[2], "Toggle")
        wait_for(lambda: checked(group) == [group[2].name] or None, 5)
        check(checked(group) == [group[2].name], f"{label} after toggling the third: {checked(group)}")
        do(group[2], "Toggle")
        time.sleep(0.5)
        check(checked(group) == [group[2].name], f"{label} after toggling the checked one: {checked(group)}")
    # The other group is untouched by a toggle in this one.
    check(checked(target) == ["Oct"] and checked(source) == ["Bin"],
          f"groups independent: {checked(target)} {checked(source)}")


if __name__ == "__main__":
    sys.exit(main())
