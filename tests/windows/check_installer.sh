#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the installer from the cross-built program, installs it silently under Wine, and fails
# unless the program is in Program Files\Trelvix, identical to the one built, beside its read-me
# (CRLF line ends, for Notepad) and notices, with the Start Menu shortcut and the entry in the
# installed programs; then uninstalls it silently and fails unless nothing of it is left.
# Usage: check_installer.sh CPACK WINDOWS_BUILD WORK_DIR WINE64 VERSION, with WINEPREFIX set and
# its server up.
set -eu
cpack=$1 build=$2 work=$3 wine64=$4 version=$5
# No menu entry or file association on the Linux side for the shortcut.
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d LC_ALL=C

folder=$WINEPREFIX/drive_c/Program\ Files/Trelvix
shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Trelvix.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trelvix'

fail() {
    printf '%s\n' "$*" >&2
    exit 1
}

# The uninstaller goes on from a copy of itself, so its end is seen by what it removes.
uninstall() {
    "$wine64" 'C:\Program Files\Trelvix\Desinstalar.exe' /S || fail "the uninstaller failed"
    tries=0
    while [ -e "$folder" ] && [ $tries -lt 150 ]; do
        sleep 0.2
        tries=$((tries + 1))
    done
}

rm -rf "$work"
mkdir -p "$work"
"$cpack" -G NSIS --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack could not make the installer"; }
setup=$work/trelvix-$version-windows-x86_64-setup.exe
[ -f "$setup" ] || fail "no $setup"
[ ! -e "$folder/Desinstalar.exe" ] || uninstall  # left by an earlier run

"$wine64" "$setup" /S || fail "the installer failed"
cmp "$folder/trelvix.exe" "$build/trelvix.exe" || fail "the installed program is not the one built"
for file in LEIA-ME.txt LICENSE.txt CHANGELOG.md Desinstalar.exe; do
    [ -f "$folder/$file" ] || fail "$file was not installed"
done
cr=$(printf '\r')
[ "$(grep -c '' "$folder/LEIA-ME.txt")" = "$(grep -c "$cr\$" "$folder/LEIA-ME.txt")" ] ||
    fail "LEIA-ME.txt has a line that does not end in CRLF"
[ -f "$shortcut" ] || fail "no Start Menu shortcut $shortcut"
grep -aqF 'C:\Program Files\Trelvix\trelvix.exe' "$shortcut" ||
    fail "the shortcut does not start the installed program"
entry=$("$wine64" reg query "$key" | tr -d '\r') || fail "no entry $key in the installed programs"
for value in "DisplayName    REG_SZ    Trelvix" "DisplayVersion    REG_SZ    $version" \
    "Publisher    REG_SZ    the Trelvix authors" \
    'DisplayIcon    REG_SZ    C:\Program Files\Trelvix\trelvix.exe,0' \
    'UninstallString    REG_SZ    "C:\Program Files\Trelvix\Desinstalar.exe"'; do
    printf '%s\n' "$entry" | grep -qF "$value" || fail "the entry lacks: $value"
done
echo "installed: $(ls "$folder" | tr '\n' ' ')"

uninstall
[ ! -e "$folder" ] || fail "left after the uninstall: $(ls -A "$folder")"
[ ! -e "$shortcut" ] || fail "the shortcut is left after the uninstall"
if "$wine64" reg query "$key" >/dev/null 2>&1; then fail "the entry is left after the uninstall"; fi
echo "uninstalled: no file, shortcut or entry left"
