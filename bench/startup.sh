#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of the dialog program on a real X server (Xvfb): the time from the start of the
# process to its window being shown, and the peak memory (VmHWM) of the running dialog.
# Usage: bench/startup.sh [PROGRAM] [RUNS]
# A server that does not start, or a program that ends or shows no window within 30 s, ends the
# benchmark with one line and status 1, never a wait without end.
set -eu
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (it is in the test profile: scripts/deps.sh test)" >&2; exit 1; }
done
program=${1:-build/default/app/numerello}
runs=${2:-10}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "startup.sh: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=:$(cat "$work/display") XDG_RUNTIME_DIR=$work
unset QT_QPA_PLATFORM

times=()
peaks=()
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$program" &
    pid=$!
    # xdotool's own --sync waits half a second between looks; look every few milliseconds.
    deadline=$((start + 30000000000))
    until xdotool search --onlyvisible --name '^Numerello$' >/dev/null; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "startup.sh: $program ended before its window was shown" >&2
            exit 1
        fi
        if [ "$(date +%s%N)" -gt "$deadline" ]; then
            kill "$pid" 2>/dev/null
            echo "startup.sh: $program showed no window within 30 s" >&2
            exit 1
        fi
        sleep 0.002
    done
    shown=$(date +%s%N)
    sleep 0.3
    peaks+=("$(awk '/VmHWM/ {print $2}' /proc/$pid/status)")
    times+=("$(((shown - start) / 1000000))")
    xdotool key --window "$(xdotool search --onlyvisible --name '^Numerello$' | head -n 1)" Escape
    wait "$pid"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "start to window shown: median $(median "${times[@]}") ms over $runs runs (all: ${times[*]})"
echo "peak resident memory: median $(median "${peaks[@]}") KiB (all: ${peaks[*]})"
