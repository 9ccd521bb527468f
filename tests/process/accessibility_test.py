#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The dialog as a screen reader reads it, through AT-SPI (at-spi2-core and pyatspi).

Run under dbus-run-session: the program runs on an Xvfb display of its own with Qt's
accessibility bridge on; this script reads the accessible tree over the session's accessibility
bus, as Orca would, and uses the radio buttons' actions as an assistive technology does. Then
again under weston, which decorates no window: the OK of the caption the dialog draws itself is
the dialog's first child, and pressing it closes the dialog.
"""
import os
import subprocess
import sys
from pathlib import Path
import tempfile
import time

sys.path.insert(0, str(Path(__file__).resolve().parent))
from checks import check, need, summary  # noqa: E402

need("Xvfb", "weston", modules=["pyatspi"])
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


def run(executable, env, read):
    with tempfile.TemporaryFile() as errors:
        program = subprocess.Popen([executable], env=env, stderr=errors)
        try:
            app = wait_for(application(os.path.basename(executable)))
            check(app is not None, "the program did not appear on the accessibility bus")
            if app is not None:
                read(app, program)
        finally:
            program.kill()
            program.wait()
            errors.seek(0)
            said = errors.read().decode(errors="replace").strip()
            if said:
                print("the program's standard error:", said.replace("\n", " | "))


def main():
    executable = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        runtime = os.path.join(tmp, "runtime")
        os.mkdir(runtime, 0o700)
        base = dict(os.environ, XDG_RUNTIME_DIR=runtime, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        # Under the sanitizers the dialog ends here on its own (the caption's OK), so the leak
        # check runs: with whole stacks, it tells the Wayland plugin's own allocations, which
        # tests/lsan.supp names, from the program's.
        if base.get("LSAN_OPTIONS"):
            base["LSAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"):
            base.pop(name, None)
        # Xvfb picks a free display and writes its number to the pipe.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        try:
            run(executable, dict(base, DISPLAY=f":{number}"), lambda app, _: read_tree(app))
        finally:
            xvfb.kill()
            xvfb.wait()
        # A socket name of this run's own, in this run's own runtime directory.
        socket = f"numerello-{os.getpid()}"
        weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-pixman",
                                   f"--socket={socket}", "--idle-time=0"],
                                  env=base, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            up = wait_for(lambda: os.path.exists(os.path.join(runtime, socket)) or None, 10)
            check(up is not None, "weston did not start")
            if up is not None:
                run(executable, dict(base, WAYLAND_DISPLAY=socket), read_caption)
        finally:
            weston.kill()
            weston.wait()
    return summary()


def read_caption(app, program):
    window = app[0]
    children = list(window)
    seen = [(c.getRoleName(), c.name) for c in children[:2]]
    check(seen == [("push button", "OK"), ("text", "Numero da convertire")],
          f"under weston, the caption's OK first: {seen}")
    check(len(children) == 14, f"under weston, {len(children)} children, not the OK and 13 controls")
    if not children or children[0].name != "OK":
        return
    parent = children[0].parent
    check(parent is not None and (parent.getRoleName(), parent.name) == ("dialog", "Numerello"),
          f"the caption's OK is not the dialog's child: {parent}")
    check(do(children[0], "Press"), "the caption's OK has no Press action")
    try:
        status = program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, f"pressing the caption's OK: exit status {status}, not 0 (the dialog's OK)")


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
