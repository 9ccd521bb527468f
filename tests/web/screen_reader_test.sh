#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a blind user hears of the web page: Debian's Orca (headless, see orca.sh) with Chromium and
# with Firefox, each already running (the page is typed into its address bar, as a user opens it),
# the dialog driven with the keyboard alone, in Orca's default mode. On opening: the dialog, the
# numeral box and the dialog's words, with no stale "Loading" after them; the typed digits reach
# the box (Orca stays in focus mode) and the arrows check radio buttons, so Converti gives the
# result, said at every press (the same result too); Alt+P opens the explanation, said by its
# heading, and Escape returns to the dialog; Escape ends the program, and the closing line is
# said once. Run under dbus-run-session.
#   screen_reader_test.sh SITE_DIR
set -u
here=$(dirname "$0")
. "$here/../process/checks.sh"
. "$here/../process/orca.sh"
site=$1
need Xvfb xdotool orca speech-dispatcher /usr/libexec/at-spi-bus-launcher chromium firefox-esr
private_session
unset WAYLAND_DISPLAY
start_xvfb
start_orca

# The site, on a port of the system's choosing.
"$python" -u -m http.server --bind 127.0.0.1 --directory "$site" 0 >"$work/server.out" 2>&1 &
stop_at_exit $!
for _ in $(seq 100); do grep -q " port [0-9]" "$work/server.out" && break; sleep 0.1; done
port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/server.out" | head -n 1)
check '[ -n "$port" ]' "the site's server did not start: $(cat "$work/server.out")"
url=http://127.0.0.1:$port/

# since MARK: what was said after the MARK-th utterance.
since() { said | tail -n +$(($1 + 1)); }
# Until Orca's log has been still for 2 s (30 s at most): Orca has dealt with what came before.
settle() {
    local size=-1 still=0
    for _ in $(seq 300); do
        local now
        now=$(stat -c %s "$work/orca.log")
        if [ "$now" = "$size" ]; then still=$((still + 1)); else still=0; size=$now; fi
        [ "$still" -ge 20 ] && return 0
        sleep 0.1
    done
}

visit() { # BROWSER COMMAND...: the page in a browser already running, then the dialog by keys
    local name=$1
    shift
    setsid "$@" >"$work/$name.log" 2>&1 &
    local browser=$!
    stop_at_exit "$browser" # should the test end early
    sleep 4 # the browser is up
    settle  # and its start-up spoken
    local mark
    # Opened at most twice: where Orca deals with the browser's focus of the page late, after
    # the dialog is up, it takes the numeral box as its place without a word, and the box's own
    # focus then says nothing either (seen in Firefox, about one visit in seven on 2 busy cores).
    # That is Orca's race, not the page's; a page that is never announced fails both times.
    local opened=no attempt
    for attempt in 1 2; do
        mark=$(said | wc -l)
        xdotool key ctrl+l
        sleep 1
        xdotool type --delay 20 "$url"
        xdotool key Return
        for _ in $(seq 200); do
            since "$mark" | grep -qxF "Numerello Bin - Dec - Hex - Oct Contatti: numerello@example.org." &&
                { opened=yes; break; }
            sleep 0.1
        done
        [ "$opened" = yes ] && break
        echo "$name: visit $attempt: the dialog's opening was not said: $(since "$mark" | tr '\n' '|')"
        settle
    done
    check '[ "$opened" = yes ]' "$name: the dialog's words were not said on opening: $(since "$mark" | tr '\n' '|')"
    check 'since "$mark" | grep -qxF "Numerello dialog."' "$name: the dialog was not named"
    check 'since "$mark" | grep -qxF "Numero da convertire entry."' "$name: the numeral box was not named"
    sleep 2
    local stale
    stale=$(since "$mark" | sed -n '/^Numerello dialog\.$/,$p' | grep -cF "Loading.")
    check '[ "$stale" = 0 ]' "$name: a loading message after the dialog's opening: $(since "$mark" | tr '\n' '|')"

    mark=$(said | wc -l)
    xdotool type --delay 60 10.625
    sleep 1
    check '! since "$mark" | grep -q "headings at level"' \
          "$name: the digits went to Orca's browse mode, not the box: $(since "$mark" | tr '\n' '|')"
    # Backwards from the box: the source group (Dec checked by the arrows), the target group
    # (Bin), then Converti.
    press shift+Tab "Oct."
    for _ in 1 2 3; do press Up "selected radio button"; done
    press shift+Tab "Dec."
    for _ in 1 2 3; do press Up "selected radio button"; done
    press shift+Tab "Converti push button."
    for _ in 1 2 3; do press space "Risultato 1010.101"; done
    # The explanation, opened from the dialog by its key, is said by its heading; Escape returns
    # to the dialog's button.
    mark=$(said | wc -l)
    xdotool key alt+p
    local told=no
    for _ in $(seq 100); do
        since "$mark" | grep -q "^Perché?" && { told=yes; break; }
        sleep 0.1
    done
    check '[ "$told" = yes ]' "$name: the explanation's opening was not said: $(since "$mark" | tr '\n' '|')"
    settle
    press Escape "Converti push button."
    mark=$(said | wc -l)
    xdotool key Escape
    sleep 3
    local closed
    closed=$(since "$mark" | grep -cxF "Numerello è stato chiuso.")
    check '[ "$closed" = 1 ]' "$name: the end was not said once: $(since "$mark" | tr '\n' '|')"
    [ "$failures" = 0 ] || { echo "Orca said with $name:"; since 0 | sed 's/^/  /'; }
    kill -- -"$browser" 2>/dev/null
    wait "$browser" 2>/dev/null
    settle
}

visit chromium chromium --no-sandbox --user-data-dir="$work/chromium" --no-first-run \
    --no-default-browser-check --disable-features=Translate --force-renderer-accessibility \
    --disable-gpu --window-position=0,0 --window-size=800,600 about:blank
mkdir -p "$work/firefox"
cat >"$work/firefox/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.startup.firstrunSkipsHomepage", true);
user_pref("browser.startup.page", 0);
user_pref("browser.newtabpage.enabled", false);
user_pref("browser.translations.enable", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
PREFS
GNOME_ACCESSIBILITY=1 visit firefox firefox-esr --no-remote --new-instance --profile "$work/firefox" about:blank
summary
