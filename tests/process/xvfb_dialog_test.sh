#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed executable on a real X server (Xvfb): one centred window titled "Numerello" with
# its icon, a conversion by mouse and keyboard through xdotool, the output read back through the
# clipboard, Escape and Enter ending the process with status 0, arguments changing nothing, and
# no window left afterwards.
set -u
build=$1
. "$(dirname "$0")/checks.sh"
need Xvfb xdotool xprop xclip

private_session
cmake --install "$build" --prefix "$work/prefix" >/dev/null || { echo "0 passed, 1 failed: install"; exit 1; }
numerello=$work/prefix/bin/numerello

start_xvfb
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

window=
start() {
    "$numerello" "$@" 2>"$work/stderr" &
    app=$!
    stop_at_exit "$app"
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Numerello$' | head -n 1)
    xdotool windowfocus --sync "$window" 2>/dev/null
}

# Dialog units to screen pixels, from the window's size: 136 x 166 units.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    baseX=$((WIDTH / 34))
    baseY=$(((HEIGHT * 8 + 83) / 166))
}
# click X Y CX CY: the far right part of a control's rectangle, mid-height.
click() {
    local px=$((X + ($1 * baseX + 2) / 4 + ($3 * baseX + 2) / 4 - 3))
    local py=$((Y + ($2 * baseY + 4) / 8 + ($4 * baseY + 4) / 16))
    xdotool mousemove --sync "$px" "$py" click 1
    sleep 0.1
}
# output_is TEXT: select the output box, copy it, and compare what the clipboard holds; a busy
# machine gets a few tries.
output_is() {
    local got
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        click 85 17 40 14
        xdotool key ctrl+a ctrl+c
        sleep 0.2
        got=$(xclip -o -selection clipboard 2>/dev/null)
        [ "$got" = "$1" ] && return 0
    done
    echo "output box: '$got'"
    return 1
}
finish() { # finish KEY: press KEY, wait for the process, answer its status
    xdotool key "$1"
    timeout 10 tail --pid="$app" -f /dev/null
    wait "$app"
    local status=$?
    app=
    return $status
}

start -platform offscreen --foo -style fusion
check '[ -n "$window" ]' "no window titled Numerello appeared with -platform offscreen --foo"
if [ -n "$window" ]; then
    check '[ "$(xdotool search --onlyvisible --name "^Numerello$" | wc -l)" = 1 ]' "more than one window"
    geometry
    check '[ $((X + WIDTH / 2 - 512)) -ge -1 ] && [ $((X + WIDTH / 2 - 512)) -le 1 ] &&
           [ $((Y + HEIGHT / 2 - 384)) -ge -1 ] && [ $((Y + HEIGHT / 2 - 384)) -le 1 ]' \
          "window at $X,$Y size ${WIDTH}x$HEIGHT is not centred"
    icons=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
    check '[[ "$icons" == *"Icon (16 x 16)"* && "$icons" == *"Icon (32 x 32)"* ]]' "window icons: $icons"

    xdotool type --delay 20 "10.625"
    click 13 38 28 10   # source Dec
    click 89 38 28 10   # target Bin
    click 46 77 40 12   # Converti
    check 'output_is 1010.101' "10.625 Dec to Bin did not read back as 1010.101"
    click 89 47 28 10   # target Hex
    click 46 77 40 12
    check 'output_is A.A' "10.625 Dec to Hex did not read back as A.A"
    finish Escape
    check '[ $? = 0 ]' "Escape did not end the process with status 0"
fi
check '[ -z "$(xdotool search --name "^Numerello$" 2>/dev/null)" ]' "a window remains after Escape"

start -display :0 --geometry 10x10
check '[ -n "$window" ]' "no window with -display :0 --geometry 10x10"
if [ -n "$window" ]; then
    geometry
    check '[ "$WIDTH" -gt 100 ]' "the arguments changed the window's size"
    xdotool type --delay 20 "7"
    finish Return
    check '[ $? = 0 ]' "Enter in the input box did not end the process with status 0"
fi
check '[ -z "$(xdotool search --name "^Numerello$" 2>/dev/null)" ]' "a window remains after Enter"
check '[ ! -s "$work/stderr" ] || ! grep -qi "error\|warning" "$work/stderr"' "stderr: $(cat "$work/stderr")"

summary
