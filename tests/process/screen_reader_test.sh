#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a blind user hears: Debian's Orca, headless (speech-dispatcher with its dummy output; every
# utterance lands in Orca's debug file), on the dialog driven with the keyboard alone. On opening,
# the dialog's group caption and contact line; after Converti, the result once and in full, with
# the focus left on the button; on "Risultato", the whole value. Run under dbus-run-session.
set -u
. "$(dirname "$0")/checks.sh"
. "$(dirname "$0")/orca.sh"
numerello=$1
need Xvfb xdotool orca speech-dispatcher /usr/libexec/at-spi-bus-launcher
private_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
start_xvfb
start_orca
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$numerello" 2>"$work/stderr" &
app=$!
stop_at_exit "$app"
check 'wait_for 1 "Numerello dialog Numerello Bin - Dec - Hex - Oct. Contatti: numerello@example.org."' \
      "on opening: $(said | tail -n 3 | tr '\n' '|')"
check 'wait_for 1 "Numero da convertire text."' "the input box was not announced"

xdotool type --delay 30 10.625
wait_for 1 "5 "
# The numeral box read whole: away and back.
press Tab "Risultato read only text."
press shift+Tab "Numero da convertire text."
check 'wait_for 1 "10.625 selected."' "the numeral box was not read whole: $(said | tail -n 2 | tr '\n' '|')"
# Backwards from the input: the source group (Dec checked by the arrows), the target group (Bin),
# then Converti.
press shift+Tab "Oct."
for name in Bin Hex Dec; do press Up "$name."; done
press shift+Tab "Dec."
for name in Oct Hex Bin; do press Up "$name."; done
press shift+Tab "Converti push button."
press space "Risultato 1010.101"
# Once a press, and alone: nothing about the previous announcement's going.
press space "Risultato 1010.101"
press space "Risultato 1010.101"
check '[ "$(said | grep -cxF "Risultato 1010.101")" = 3 ]' "the result was not said once a press"
check '! said | grep -qxF "Selection deleted."' "a press said \"Selection deleted.\" before the result"
# Orca still follows the button ("Where am I" is the keypad's Enter in Orca's desktop layout).
press KP_Enter "Converti push button."
press shift+Tab "Risultato read only text."
check 'wait_for 1 "1010.101 selected."' "on Risultato: $(said | tail -n 2 | tr '\n' '|')"

check 'kill -0 "$app"' "the dialog ended: $(cat "$work/stderr")"
[ "$failures" = 0 ] || { echo "Orca said:"; said | sed 's/^/  /'; }
summary
