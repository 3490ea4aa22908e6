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

make_runtime_dir() {
    if [ -n "${XDG_RUNTIME_DIR:-}" ]; then
        mkdir -p "$XDG_RUNTIME_DIR"
        chmod 0700 "$XDG_RUNTIME_DIR"
    fi
}

case $action in
make)
    # The prefix, made by the first program Wine runs in it; the cases then find it made.
    mkdir -p "$WINEPREFIX"
    make_runtime_dir
    start_server
    quietly "$wine64" wineboot
    stop_server
    ;;
start)
    mkdir -p "$WINEPREFIX"
    make_runtime_dir
    # The server and Wine's own services start here, apart from any case: started by a case,
    # they would hold that case's output pipe open until they exit. `wineboot -i` would start
    # the services a second time over a new prefix, and a console then takes about ten seconds
    # to see a key.
    start_server
    quietly "$wine64" wineboot
    ;;
stop)
    stop_server
    ;;
esac
