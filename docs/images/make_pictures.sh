#!/bin/sh
# SPDX-License-Identifier: MIT
# Remakes the pictures that the README shows and the AppStream metainfo names as screenshots,
# from real runs on a display of their own (Xvfb), each cropped to its window and cut to a few
# colours so that it stays small:
#
#   linux-xterm.png         Trelvix in xterm, answered S, in the second count
#   windows-console.png     trelvix.exe in Wine's console, answered S, in the second count
#   windows-installer.png   the installer's first page, under Wine
#
# Usage: docs/images/make_pictures.sh, after `cmake --workflow --preset run` (build/release/trelvix)
# and `cmake --workflow --preset windows` (build/windows/trelvix.exe and the installer in
# build/packages/). It takes about a minute, most of it the counts' real seconds and Wine's first
# start in a prefix of its own.
# Needs Debian's xvfb, xterm, openbox, xdotool, x11-utils, imagemagick, pngquant, optipng, wine,
# wine64, fonts-wine and fonts-dejavu-core.
set -eu
cd "$(dirname "$0")"
source_dir=$(cd ../.. && pwd)
program=$source_dir/build/release/trelvix
windows_program=$source_dir/build/windows/trelvix.exe
installer=$(ls "$source_dir"/build/packages/trelvix-*-windows-x86_64-setup.exe)
wine64=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver64

work=$(mktemp -d)
started=
finish() {
    [ ! -d "$work/prefix" ] || WINEPREFIX=$work/prefix "$wineserver" -k 2>/dev/null || true
    for pid in $started; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM

# A display of its own, its number chosen by the server, with a window manager for the xterm's
# title bar. Wine draws its own windows' frames, in its virtual desktop.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
started="$started $!"
until [ -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable >/dev/null 2>&1 &
window_manager=$!
started="$started $!"
# A window mapped before the window manager has taken the screen is left without a frame.
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done

# The first window whose name matches the pattern given, once it is shown.
window_named() {
    xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

# A window's top-left corner and size on the screen, as X Y WIDTH HEIGHT, with the frame the
# window manager gives it.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}' | {
        read -r x y w h
        extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)
        set -- ${extents:-0 0 0 0}
        echo $((x - $1)) $((y - $3)) $((w + $1 + $2)) $((h + $3 + $4))
    }
}

# The window as the screen shows it, in 64 colours, with no chunk but the image's own.
shoot() { # window file
    set -- "$1" "$2" $(geometry_of "$1")
    import -window root -crop "${5}x${6}+${3}+${4}" +repage "$work/shot.png"
    pngquant --force --strip --speed 1 64 --output "$2" "$work/shot.png"
    optipng -quiet -o7 -strip all "$2"
}

# S and Enter typed into the window, then the second count's 8 waited for: the first count, the
# message to let go of Power and three numbers of the second.
answer_and_count() {
    xdotool windowfocus --sync "$1" type S
    xdotool key Return
    sleep 12.5
}

# Trelvix in xterm, as a Linux user runs it, its title on the title bar; then closed, with the
# window manager, so that only Wine's windows are left.
xterm -fa 'DejaVu Sans Mono' -fs 10 -geometry 80x26+0+0 -e "$program" &
xterm=$!
started="$started $!"
window=$(window_named '^Trelvix - by')
answer_and_count "$window"
shoot "$window" linux-xterm.png
kill "$xterm" "$window_manager"

# Wine's own console, and its installer, each in a Wine desktop of its own, which draws the
# windows as Windows does, with the fonts Wine brings for them. No menu entry, no Mono or Gecko
# download.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES='winemenubuilder.exe=d;mscoree=d;mshtml=d'
"$wine64" wineboot >/dev/null 2>&1
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# A console of 26 lines by 80 columns, as the xterm above.
"$wine64" reg add 'HKCU\Console' /v WindowSize /t REG_DWORD /d 0x001a0050 /f >/dev/null 2>&1
cp "$windows_program" "$WINEPREFIX/drive_c/trelvix.exe"
cp "$installer" "$WINEPREFIX/drive_c/setup.exe"

"$wine64" explorer /desktop=console,800x600 wineconsole 'C:\trelvix.exe' >/dev/null 2>&1 &
window=$(window_named '^Trelvix - by')
answer_and_count "$window"
shoot "$window" windows-console.png
"$wineserver" -k

# Wine shows the installer's window as if another had the focus. A click on Cancelar, and No to
# the question it asks, make it the active window, as on Windows; Shift-Tab puts the focus back
# on Próximo, where the page starts.
"$wine64" explorer /desktop=installer,800x600 'C:\setup.exe' >/dev/null 2>&1 &
window=$(window_named '^Instalação do Trelvix')
set -- $(geometry_of "$window")
xdotool mousemove --sync --window "$window" $(($3 - 48)) $(($4 - 26)) click 1
until [ "$(xdotool search --onlyvisible --name '^Instalação do Trelvix' | wc -l)" -ge 2 ]; do
    sleep 0.1
done
sleep 1
xdotool key Escape
sleep 1
xdotool key shift+Tab
sleep 1
shoot "$window" windows-installer.png
"$wineserver" -k

ls -l linux-xterm.png windows-console.png windows-installer.png
