# SPDX-License-Identifier: MIT
# Sourced by the screen-reader tests, after checks.sh and private_session: Debian's Orca,
# headless (speech-dispatcher with its dummy output; every utterance lands in Orca's debug file),
# on the test's own session bus and X display, and what it says.
#   start_orca            the accessibility bus, speech-dispatcher and Orca; "Screen reader on."
#   said                  the utterances so far, one a line
#   wait_for COUNT TEXT   until TEXT has been said COUNT times (20 s at most)
#   press KEY TEXT        a key, then what Orca is to say (at least once more than before)

start_orca() {
    export HOME=$work/home
    mkdir -p "$HOME/.config/speech-dispatcher" "$work/orca"
    cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
CONF
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    stop_at_exit $!
    speech-dispatcher --spawn >/dev/null 2>&1
    # Orca writes its debug file through a buffer, unless the file is a terminal: a
    # pseudo-terminal copied to the log as it comes makes every utterance readable at once.
    "$python" - "$work/orca.tty" "$work/orca.log" <<'PY' &
import os, pty, sys, tty
master, slave = pty.openpty()
tty.setraw(slave)
os.symlink(os.ttyname(slave), sys.argv[1])
with open(sys.argv[2], "wb", buffering=0) as log:
    while data := os.read(master, 65536):
        log.write(data)
PY
    stop_at_exit $!
    for _ in $(seq 100); do [ -e "$work/orca.tty" ] && break; sleep 0.1; done
    # Orca's launcher with two of its steps left out: `orca --replace` kills every Orca of the
    # user (the user's own screen reader too, and another test run's), and a plain `orca` refuses
    # to start beside one. This Orca runs on the test's own session bus under the name python3,
    # so neither reaches it nor it them.
    "$python" - --debug-file="$work/orca.tty" -u "$work/orca" >"$work/orca.out" 2>&1 <<'PY' &
import sys
launcher = open("/usr/bin/orca", encoding="utf-8").read()
for step in ("setProcessName('orca')", "if otherOrcas():"):
    if launcher.count(step) != 1:
        sys.exit(f"orca's launcher has changed: no one {step!r} in /usr/bin/orca")
launcher = launcher.replace("setProcessName('orca')", "pass").replace("if otherOrcas():", "if False:")
sys.argv = ["orca"] + sys.argv[1:]
exec(compile(launcher, "/usr/bin/orca", "exec"))
PY
    stop_at_exit $!
    check 'wait_for 1 "Screen reader on."' "Orca did not start: $(tail -n 5 "$work/orca.log" 2>/dev/null)"
}

said() { grep -a -o "SPEECH OUTPUT: '[^']*'" "$work/orca.log" 2>/dev/null | cut -c16- | tr -d "'"; }

wait_for() {
    for _ in $(seq 200); do
        [ "$(said | grep -cxF -- "$2")" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

press() {
    local before
    before=$(said | grep -cxF -- "$2")
    sleep 0.5 # Orca has presented what came before
    xdotool key "$1"
    local heard=yes
    wait_for $((before + 1)) "$2" || heard=no
    check '[ "$heard" = yes ]' "after $1, Orca did not say '$2'; last: $(said | tail -n 3 | tr '\n' '|')"
}
