#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the Wine prefix that the Windows cases share, and starts or stops their server in it.
# Usage: wine_server.sh make|start|stop WINE64 WINESERVER PREFIX
set -eu
action=$1 wine64=$2 wineserver=$3
export WINEPREFIX=$4 WINEDEBUG=-all

quietly() { "$@" </dev/null >/dev/null 2>&1; }

stop_server() {
    quietly "$wineserver" -k || true
    quietly "$wineserver" -w || true
}

# A server of its own, kept up between the cases rather than ended when the last one ends.
start_server() {
    stop_server
    quietly "$wineserver" -p
}

# The server and Wine's own services start here, apart from any case: started by a case, they
# would hold that case's output pipe open until they exit. The first program Wine runs in a new
# prefix makes it; `wineboot -i` there would start the services a second time, and a console then
# takes about ten seconds to see a key.
boot() {
    mkdir -p "$WINEPREFIX"
    if [ -n "${XDG_RUNTIME_DIR:-}" ]; then
        mkdir -p "$XDG_RUNTIME_DIR"
        chmod 0700 "$XDG_RUNTIME_DIR"
    fi
    start_server
    quietly "$wine64" wineboot
}

case $action in
make)
    # The prefix alone, made with the build, so that the cases find it made.
    boot
    stop_server
    ;;
start)
    boot
    ;;
stop)
    stop_server
    ;;
esac
