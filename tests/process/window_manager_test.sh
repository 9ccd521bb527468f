#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The dialog under a real window manager (Debian's openbox on Xvfb): centred frame and all once
# the manager has framed it, and the hints of a fixed-size dialog without minimise or maximise
# box.
set -u
. "$(dirname "$0")/checks.sh"
need Xvfb openbox xdotool xprop xwininfo
numerello=$1
private_session
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

start_xvfb
HOME=$work openbox --sm-disable >/dev/null 2>&1 &
wm=$!
stop_at_exit "$wm"
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #' && break; sleep 0.1; done

"$numerello" 2>"$work/stderr" &
app=$!
stop_at_exit "$app"
# xdotool's --sync gives up when a window it looks at goes away, as openbox's reparenting makes
# some do: look again until the dialog is there.
window=
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Numerello$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
check '[ -n "$window" ]' "no window titled Numerello appeared under openbox: $(cat "$work/stderr")"
[ -n "$window" ] || { summary; exit; }

# The frame's centre, from the client's absolute position (xwininfo) and the frame's extents;
# the manager frames the window after it is mapped, so the dialog may take a moment.
centre_error=
for _ in $(seq 30); do
    sleep 0.1
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ' ')
    [ -n "$extents" ] || continue
    IFS=, read -r left right top bottom <<<"$extents"
    dx=$(((2 * (x - left) + w + left + right) - 1024))
    dy=$(((2 * (y - top) + h + top + bottom) - 768))
    centre_error="$dx,$dy (twice the offset, frame $left,$right,$top,$bottom, client $x,$y)"
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] && break
done
check '[ -n "$extents" ] && [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]' "frame not centred: $centre_error"

# _MOTIF_WM_HINTS: flags, functions, decorations. No minimise (functions 8, decorations 32) and
# no maximise (functions 16, decorations 64); the same fixed minimum and maximum size.
read -r _ flags functions decorations _ <<<"$(xprop -id "$window" _MOTIF_WM_HINTS | tr -d ',' | sed 's/.*= //' | sed 's/^/x /')"
check '[ $((functions & 0x18)) = 0 ] && [ $((decorations & 0x60)) = 0 ] && [ $((flags & 3)) = 3 ]' \
      "Motif hints ask for minimise or maximise: flags $flags functions $functions decorations $decorations"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
check '[[ "$hints" == *"minimum size: 238 by 270"* && "$hints" == *"maximum size: 238 by 270"* ]]' "size hints: $hints"
check 'xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG' "not a dialog window"
allowed=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
check '[[ "$allowed" != *MAXIMIZE* && "$allowed" != *_NET_WM_ACTION_RESIZE* ]]' "openbox allows: $allowed"
echo "openbox allows: ${allowed#*= }"
check '[ ! -s "$work/stderr" ]' "stderr: $(cat "$work/stderr")"
summary
