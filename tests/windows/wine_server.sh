#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts or stops the Wine server that the Windows cases share, in their own prefix.
# Usage: wine_server.sh start|stop WINE64 WINESERVER PREFIX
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

case $action in
start)
    mkdir -p "$WINEPREFIX"
    if [ -n "${XDG_RUNTIME_DIR:-}" ]; then
        mkdir -p "$XDG_RUNTIME_DIR"
        chmod 0700 "$XDG_RUNTIME_DIR"
    fi
    # The server and Wine's own services start here, apart from any case: started by a case,
    # they would hold that case's output pipe open until they exit.
    start_server
    # Its first program makes a new prefix, and starts the services once. `wineboot -i` there
    # would start them a second time over the first, and a console then takes about ten seconds
    # to see a key.
    quietly "$wine64" wineboot
    ;;
stop)
    stop_server
    ;;
esac
