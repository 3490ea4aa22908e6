#!/bin/sh
# Starts or stops the Wine server that the Windows cases share, in their own prefix.
# Usage: wine_server.sh start|stop WINE64 WINESERVER PREFIX
set -eu
action=$1 wine64=$2 wineserver=$3
export WINEPREFIX=$4 WINEDEBUG=-all

case $action in
start)
    mkdir -p "$WINEPREFIX"
    # The server and Wine's own services start here, apart from any case: started by a case,
    # they would hold that case's output pipe open until they exit.
    "$wineserver" -p </dev/null >/dev/null 2>&1
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        "$wine64" wineboot -i </dev/null >/dev/null 2>&1
        # A new prefix comes up with its services half started, and a console then takes about
        # ten seconds to see a key; started once more, they come up whole.
        "$wineserver" -k </dev/null >/dev/null 2>&1 || true
        "$wineserver" -p </dev/null >/dev/null 2>&1
    fi
    "$wine64" wineboot </dev/null >/dev/null 2>&1
    ;;
stop)
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    ;;
esac
