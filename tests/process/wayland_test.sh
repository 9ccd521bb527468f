#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The dialog on a Wayland compositor with no X server (Debian's weston, headless): the client asks
# for its title, its fixed size and its app id, and draws its first frame. Weston decorates no
# window, so the dialog draws its own caption bar (title and OK) above its client area, and Qt's
# decoration, with its minimise and maximise buttons, is not drawn: the buffer is the window, and
# the screenshot shows the caption's blue over the whole width. With WAYLAND_DISPLAY naming no
# compositor, one line says so.
set -u
. "$(dirname "$0")/checks.sh"
need weston
numerello=$1
private_session
unset DISPLAY QT_QPA_PLATFORM

socket=numerello-test-$$
# --debug lets weston-screenshooter take the screen; pixman draws it in memory.
weston --backend=headless-backend.so --use-pixman --debug --socket="$socket" --idle-time=0 --width=1024 --height=768 \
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
check '! grep -q "zxdg_decoration_manager_v1" "$work/trace"' "weston offers no server-side decorations"
# 238 x 270 pixels of client area (the template's dialog units in DejaVu Sans 8), and the caption.
min=$(grep -o 'set_min_size([0-9]*, [0-9]*)' "$work/trace" | tail -n 1)
max=$(grep -o 'set_max_size([0-9]*, [0-9]*)' "$work/trace" | tail -n 1)
height=$(printf '%s\n' "$min" | sed -n 's/^set_min_size(238, \([0-9]*\))$/\1/p')
check '[ -n "$height" ] && [ "$height" -gt 280 ] && [ "$height" -lt 310 ] && [ "$max" = "set_max_size(238, $height)" ]' "fixed size with a caption: $min $max"
buffers=$(grep -o 'wl_shm_pool@[0-9]*\.create_buffer([^)]*)' "$work/trace" | sed 's/.*, [0-9]*, \([0-9]*\), \([0-9]*\), [0-9]*, [0-9]*)$/\1x\2/' | sort -u)
check '[ "$buffers" = "238x$height" ]' "buffers of the window's size only (no decoration around it): $buffers"
# The frame reaches the screen a little after the client attaches it: a few screenshots at most.
caption=none
for _ in $(seq 20); do
    rm -f "$work"/wayland-screenshot-*.png
    (cd "$work" && WAYLAND_DISPLAY=$socket weston-screenshooter >"$work/shooter.log" 2>&1)
    shot=$(ls "$work"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
    [ -n "$shot" ] || break
    caption=$("$python" "$(dirname "$0")/caption_pixels.py" "$shot" 2f5f94)
    [ "$caption" != none ] && break
    sleep 0.2
done
check '[ -n "$shot" ]' "no screenshot: $(cat "$work/shooter.log")"
read -r _ _ bar_width bar_height <<<"$caption"
check '[ "${bar_width:-}" = 238 ] && [ "$((270 + ${bar_height:-0}))" = "$height" ]' "caption bar (left top width height): $caption"
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
app=

err=$(WAYLAND_DISPLAY=no-such-compositor "$numerello" 2>&1 >/dev/null)
status=$?
check '[ "$status" = 1 ]' "no compositor: exit status $status"
expected="WAYLAND_DISPLAY is 'no-such-compositor'"
check '[ "$(printf "%s\n" "$err" | wc -l)" = 1 ] && [[ "$err" == *"$expected"* ]]' "no compositor said: $err"
summary
