#!/bin/sh
# SPDX-License-Identifier: MIT
# Trelvix started from its installed menu entry as a desktop starts it: dex reads the entry and,
# as Terminal=true asks, runs its Exec line in the terminal it is given, xterm, on a display of
# the case's own. The terminal's window must take the program's title; answered n, the program
# ends, and the terminal with it.
# Usage: launch_from_menu.sh CMAKE BUILD_DIR WORK_DIR XVFB XTERM XDOTOOL DEX
set -eu
cmake=$1 build=$2 work=$3 xvfb=$4 xterm=$5 xdotool=$6 dex=$7
title='Trelvix - by Xelto - trelvix.example '

rm -rf "$work"
mkdir -p "$work"
for component in program desktop; do
    "$cmake" --install "$build" --prefix "$work/usr" --component $component >/dev/null
done
set -- "$work"/usr/share/applications/*.desktop
entry=$1

started=
finish() {
    for pid in $started; do kill "$pid" 2>/dev/null || true; done
}
trap finish EXIT
trap 'exit 1' INT TERM

fail() {
    echo "$*" >&2
    exit 1
}

# Waits for a command to succeed, for at most a minute: only a hang takes that long.
within_a_minute() { # what command...
    what=$1
    shift
    tries=600
    until "$@"; do
        tries=$((tries - 1))
        [ $tries -gt 0 ] || fail "a minute passed, and still not: $what"
        sleep 0.1
    done
}

"$xvfb" -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
started="$started $!"
within_a_minute "the display is up" test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"

# The entry names the program by its name alone, which the packages put in /usr/bin.
PATH=$work/usr/bin:$PATH "$dex" --term "$xterm" --wait "$entry" >"$work/dex.log" 2>&1 &
launcher=$!
started="$started $launcher"

window_shown() {
    window=$("$xdotool" search --onlyvisible --class xterm 2>/dev/null | head -n 1)
    [ -n "$window" ]
}
within_a_minute "an xterm window is shown" window_shown
titled() {
    [ "$("$xdotool" getwindowname "$window" 2>/dev/null)" = "$title" ]
}
within_a_minute "the window is titled \"$title\"" titled

"$xdotool" windowfocus --sync "$window" type n
"$xdotool" key Return
ended() { ! kill -0 "$launcher" 2>/dev/null; }
within_a_minute "the program and its terminal have ended on the refusal" ended
wait "$launcher" || fail "dex failed: $(cat "$work/dex.log")"
