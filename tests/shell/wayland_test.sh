#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The dialog on a Wayland compositor with no X server (Debian's weston, headless): the client asks
# for its title, its fixed size and its app id, and draws its first frame; with WAYLAND_DISPLAY
# naming no compositor, one line says so.
set -u
. "$(dirname "$0")/checks.sh"
need weston
numerello=$1
private_session
unset DISPLAY QT_QPA_PLATFORM

socket=numerello-test-$$
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1024 --height=768 \
    >"$work/weston.log" 2>&1 &
compositor=$!
stop_at_exit "$compositor"
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
check '[ -S "$XDG_RUNTIME_DIR/$socket" ]' "weston did not start: $(tail -n 3 "$work/weston.log")"

# libwayland's own trace of every request the client sends and every event it gets.
WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=1 "$numerello" 2>"$work/trace" &
app=$!
stop_at_exit "$app"
drawn=no
for _ in $(seq 200); do
    if grep -q 'ack_configure' "$work/trace" && grep -A50 'ack_configure' "$work/trace" | grep -q 'wl_surface@[0-9]*\.attach'; then
        drawn=yes
        break
    fi
    sleep 0.1
done
check '[ "$drawn" = yes ]' "no frame drawn after the first configure"
check 'kill -0 "$app" 2>/dev/null' "the program ended on its own"
check 'grep -q "xdg_toplevel@[0-9]*\.set_title(\"Numerello\")" "$work/trace"' "title"
check 'grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"it.numerello.Numerello\")" "$work/trace"' "app id"
min=$(grep -o 'set_min_size([0-9]*, [0-9]*)' "$work/trace" | tail -n 1)
max=$(grep -o 'set_max_size([0-9]*, [0-9]*)' "$work/trace" | tail -n 1)
check '[ "$min" = "set_min_size(238, 270)" ] && [ "$max" = "set_max_size(238, 270)" ]' "fixed size: $min $max"
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
app=

err=$(WAYLAND_DISPLAY=no-such-compositor "$numerello" 2>&1 >/dev/null)
status=$?
check '[ "$status" = 1 ]' "no compositor: exit status $status"
check '[ "$(printf "%s\n" "$err" | wc -l)" = 1 ] && [[ "$err" == *"WAYLAND_DISPLAY (no-such-compositor)"* ]]' "no compositor said: $err"
summary
