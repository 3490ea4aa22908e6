#!/bin/sh
# SPDX-License-Identifier: MIT
# The installer under Wine, one scenario a run: the state before, what the user or a script
# does, and what must hold after.
#
#   make-installer      the unsigned installer the others take, made once before them
#   install-uninstall   nothing installed; install, then uninstall, silently: everything in
#                       place (the program, the read-me and the license in CRLF, the shortcut,
#                       an entry that names the help link and the read-me) and no desktop
#                       shortcut, then nothing left
#   pages               the installer's pages clicked as a person would (installer_pages.exe):
#                       "Procurar..." at a folder puts the install in a Trelvix folder inside it,
#                       with no desktop shortcut while its box is unticked; the same again with
#                       the box ticked updates it there and makes the desktop shortcut, which
#                       the uninstall takes away
#   open-uninstall      Trelvix open; the silent uninstall the entry names: "in use" (32) and
#                       nothing changed; once closed, it uninstalls
#   open-update         an older trelvix.exe installed and open; a silent install: "in use"
#                       (32) and the old file kept; once closed, the update goes in
#   custom-folder       installed with /D into a folder with spaces and accents; a plain
#                       install again goes there
#   moved-update        installed there; an update with /D into another folder: "in use" (32)
#                       and nothing made while the old copy is open, then one copy, in the new
#                       folder, one entry and the shortcut to it
#   copy-left-behind    a copy of that install left in its old folder after the move: its
#                       uninstaller takes away its own files, and nothing of the install in use
#   same-bytes          made again from copies of its pictures dated otherwise, the installer
#                       has the same bytes
#   pkcs11-made         the ZIP and the installer signed with a key made inside a PKCS#11
#                       token (SoftHSM2)
#   pkcs11-signed       those packages: the ZIP's and the installed trelvix.exe, the installer
#                       and the uninstaller all verify, and the uninstaller's description fits it
#
# Usage: installer_scenarios.sh SCENARIO CPACK WINDOWS_BUILD WORK_DIR WINE64 VERSION
#        [OPENSSL OSSLSIGNCODE CMAKE SOFTHSM2_UTIL PKCS11_TOOL SOFTHSM2_MODULE WINDRES],
#        the last seven for the pkcs11 ones; with WINEPREFIX set and its server up.
set -eu
scenario=$1 cpack=$2 build=$3 work=$4 wine64=$5 version=$6
# No menu entry or file association on the Linux side for the shortcut.
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d LC_ALL=C.UTF-8

drive_c=$WINEPREFIX/drive_c
default_folder=$drive_c/Program\ Files/Trelvix
shortcut=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Trelvix.lnk
desktop_shortcut=$drive_c/users/Public/Desktop/Trelvix.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trelvix'
in_use=32

fail() {
    printf '%s: %s\n' "$scenario" "$*" >&2
    exit 1
}

status_of() {
    if "$@"; then echo 0; else echo $?; fi
}

# The entry's values, one a line as "NAME REG_SZ value"; reg and cmd read and write the
# console's code page, not UTF-8.
entry() {
    "$wine64" reg query "$key" 2>/dev/null | iconv -f CP437 -t UTF-8 | tr -d '\r'
}

# One value, of the entry as it stands or as given.
entry_value() {
    printf '%s\n' "${2-$(entry)}" | sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}

# A command line as Windows passes it, which Wine's own quoting of arguments would change (NSIS
# takes /D= and _?= only unquoted): through a batch file, whose status is its last command's.
run_windows_command() {
    printf '@%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$1" | iconv -f UTF-8 -t CP437 \
        >"$drive_c/trelvix-scenario.bat"
    "$wine64" cmd /c 'C:\trelvix-scenario.bat'
}

# What a package manager runs: the quiet uninstall the entry names.
quiet_uninstall() {
    command=$(entry_value QuietUninstallString)
    [ -n "$command" ] || fail "the entry names no quiet uninstall"
    run_windows_command "$command"
}

# The uninstall a user starts goes on from a copy of itself, so its end is seen by what it
# removes: the entry last, after the folder, which on a busy machine can be a while before.
uninstall_and_wait() {
    folder=$1
    "$wine64" "$(winepath_of "$folder")\\Desinstalar.exe" /S || fail "the uninstaller failed"
    give_up=$(($(date +%s) + 60))
    while { [ -e "$folder" ] || [ -n "$(entry_value DisplayName)" ]; } &&
        [ "$(date +%s)" -lt "$give_up" ]; do
        sleep 0.2
    done
}

winepath_of() {
    printf 'C:%s' "${1#"$drive_c"}" | tr / '\\'
}

# Trelvix open at its prompt, as from the shortcut; its input stays open until it is closed.
open_program() {
    rm -f "$work/input"
    mkfifo "$work/input"
    "$wine64" "$(winepath_of "$1")\\trelvix.exe" <"$work/input" >"$work/open.out" 2>&1 &
    program=$! open_file=$(cd "$1" && pwd -P)/trelvix.exe
    exec 3>"$work/input"
    tries=0
    until grep -q "pressione S" "$work/open.out" 2>/dev/null; do
        [ $tries -lt 300 ] || fail "Trelvix did not start"
        sleep 0.1
        tries=$((tries + 1))
    done
}

close_program() {
    kill "$program"
    wait "$program" 2>/dev/null || true
    exec 3>&-
    # Wine lets go of the running file a moment after the process ends, when its server closes it.
    tries=0
    while find /proc/[0-9]*/fd -lname "$open_file" 2>/dev/null | grep -q .; do
        [ $tries -lt 200 ] || fail "Wine still holds $open_file"
        sleep 0.05
        tries=$((tries + 1))
    done
}

make_installer() {
    "$cpack" -G NSIS --config "$build/CPackConfig.cmake" -B "$work/packages" "$@" \
        >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack could not make it"; }
    setup=$work/packages/trelvix-$version-windows-x86_64-setup.exe
    [ -f "$setup" ] || fail "no $setup"
}

# The unsigned installer that make-installer made.
made_setup=$(dirname "$work")/make-installer/packages/trelvix-$version-windows-x86_64-setup.exe
take_installer() {
    setup=$made_setup
    [ -f "$setup" ] || fail "no $setup: make-installer runs first"
    cp "$setup" "$drive_c/trelvix-setup.exe"
}

# The installer writes its files, the shortcut and the entry, and nothing else.
remove_any_install() {
    "$wine64" reg delete "$key" /f >/dev/null 2>&1 || true
    rm -rf "$default_folder" "$drive_c/Programas Açaí" "$drive_c/Outra pasta" \
        "$drive_c/Documentos" "$shortcut" "$desktop_shortcut" "$drive_c/trelvix-setup.exe" \
        "$drive_c/trelvix-scenario.bat" "$drive_c/trelvix-pages.exe"
}

expect_installed_in() {
    folder=$1
    cmp -s "$folder/trelvix.exe" "$build/trelvix.exe" || fail "$folder/trelvix.exe is not the built one"
    [ "$(ls "$folder" | tr '\n' ' ')" = "Desinstalar.exe LEIA-ME.txt LICENSE.txt trelvix.exe " ] ||
        fail "$folder holds $(ls "$folder" | tr '\n' ' ')"
    cr=$(printf '\r')
    for file in LEIA-ME.txt LICENSE.txt; do
        [ -f "$folder/$file" ] || fail "$file was not installed"
        [ "$(grep -c '' "$folder/$file")" = "$(grep -c "$cr\$" "$folder/$file")" ] ||
            fail "$file has a line that does not end in CRLF"
    done
    [ "$(entry_value InstallLocation)" = "$(winepath_of "$folder")" ] ||
        fail "the entry points at $(entry_value InstallLocation), not at $folder"
}

expect_everything_still_there() {
    for file in trelvix.exe Desinstalar.exe LEIA-ME.txt; do
        [ -f "$default_folder/$file" ] || fail "$file is gone"
    done
    [ -f "$shortcut" ] || fail "the shortcut is gone"
    [ -n "$(entry_value DisplayName)" ] || fail "the entry is gone"
}

install_uninstall() {
    take_installer
    "$wine64" "$setup" /S || fail "the installer failed"
    expect_installed_in "$default_folder"
    [ -f "$shortcut" ] || fail "no Start Menu shortcut $shortcut"
    grep -aqF 'C:\Program Files\Trelvix\trelvix.exe' "$shortcut" ||
        fail "the shortcut does not start the installed program"
    [ ! -e "$desktop_shortcut" ] || fail "a silent install made a desktop shortcut"
    installed=$(entry)
    for value in "DisplayName=Trelvix" "DisplayVersion=$version" \
        "Publisher=Os autores do Trelvix" \
        'DisplayIcon=C:\Program Files\Trelvix\trelvix.exe,0' \
        'UninstallString="C:\Program Files\Trelvix\Desinstalar.exe"' \
        'QuietUninstallString="C:\Program Files\Trelvix\Desinstalar.exe" /S _?=C:\Program Files\Trelvix' \
        "HelpLink=http://trelvix.example" 'Readme=C:\Program Files\Trelvix\LEIA-ME.txt'; do
        [ "$(entry_value "${value%%=*}" "$installed")" = "${value#*=}" ] ||
            fail "the entry lacks: $value"
    done
    uninstall_and_wait "$default_folder"
    [ ! -e "$default_folder" ] || fail "left after the uninstall: $(ls -A "$default_folder")"
    [ ! -e "$shortcut" ] || fail "the shortcut is left after the uninstall"
    [ -z "$(entry_value DisplayName)" ] || fail "the entry is left after the uninstall"
}

# The installer's pages, clicked through on a desktop of the scenario's own, which Wine draws
# nowhere. Explorer, which makes that desktop, does not pass the status on, and a console program
# it starts gets a console of its own there, which nothing reads (Wine 10, as Windows): what the
# clicks did, or where they stopped, is in the report they write, here through Wine's drive Z:.
click_through_pages() {
    folder=$1
    shift
    cp "$build/installer_pages.exe" "$drive_c/trelvix-pages.exe"
    rm -f "$work/pages.log"
    "$wine64" explorer /desktop=trelvix-pages,800x600,null 'C:\trelvix-pages.exe' \
        "Z:$(printf '%s' "$work/pages.log" | tr / '\\')" 'C:\trelvix-setup.exe' \
        "$(winepath_of "$folder")" "$@" >"$work/explorer.log" 2>&1 || true
    if ! [ -f "$work/pages.log" ]; then
        cat "$work/explorer.log"
        fail "installer_pages.exe wrote no report"
    fi
    if ! grep -q "^the folder page's folder" "$work/pages.log" ||
        ! grep -qx "the installer's exit status: 0" "$work/pages.log" ||
        grep -q "^installer_pages:" "$work/pages.log"; then
        cat "$work/pages.log"
        fail "the pages were not clicked through"
    fi
}

through_the_pages() {
    take_installer
    documents=$drive_c/Documentos
    mkdir -p "$documents"
    click_through_pages "$documents"
    expect_installed_in "$documents/Trelvix"
    [ "$(ls "$documents")" = Trelvix ] || fail "Documentos holds $(ls "$documents" | tr '\n' ' ')"
    [ ! -e "$desktop_shortcut" ] || fail "a desktop shortcut was made with its box unticked"
    click_through_pages "$documents" "Criar atalho na Área de Trabalho"
    expect_installed_in "$documents/Trelvix"
    [ -f "$desktop_shortcut" ] || fail "no desktop shortcut with its box ticked"
    grep -aqF 'C:\Documentos\Trelvix\trelvix.exe' "$desktop_shortcut" ||
        fail "the desktop shortcut does not start the installed program"
    uninstall_and_wait "$documents/Trelvix"
    [ ! -e "$documents/Trelvix" ] || fail "left after the uninstall: $(ls -A "$documents/Trelvix")"
    [ ! -e "$desktop_shortcut" ] || fail "the desktop shortcut is left after the uninstall"
    [ ! -e "$shortcut" ] || fail "the shortcut is left after the uninstall"
}

open_uninstall() {
    take_installer
    "$wine64" "$setup" /S || fail "the installer failed"
    open_program "$default_folder"
    status=$(status_of quiet_uninstall)
    [ "$status" = $in_use ] || fail "with Trelvix open the uninstall ended with $status, not $in_use"
    expect_everything_still_there
    close_program
    status=$(status_of quiet_uninstall)
    [ "$status" = 0 ] || fail "with Trelvix closed the uninstall ended with $status"
    [ ! -e "$default_folder/trelvix.exe" ] || fail "trelvix.exe is left after the uninstall"
    [ -z "$(entry_value DisplayName)" ] || fail "the entry is left after the uninstall"
}

open_update() {
    take_installer
    "$wine64" "$setup" /S || fail "the installer failed"
    # An older program: any other bytes will do.
    printf 'older' >>"$default_folder/trelvix.exe"
    cp "$default_folder/trelvix.exe" "$work/older.exe"
    open_program "$default_folder"
    status=$(status_of "$wine64" "$setup" /S)
    [ "$status" = $in_use ] || fail "with Trelvix open the update ended with $status, not $in_use"
    cmp -s "$default_folder/trelvix.exe" "$work/older.exe" || fail "the open trelvix.exe was changed"
    close_program
    "$wine64" "$setup" /S || fail "with Trelvix closed the update failed"
    expect_installed_in "$default_folder"
}

custom_folder() {
    take_installer
    custom=$drive_c/Programas\ Açaí/Trelvix
    run_windows_command "C:\\trelvix-setup.exe /S /D=$(winepath_of "$custom")" ||
        fail "the install into $custom failed"
    expect_installed_in "$custom"
    "$wine64" "$setup" /S || fail "the update failed"
    expect_installed_in "$custom"
    [ ! -e "$default_folder" ] || fail "the update went to $default_folder"
}

# Installed in an accented folder, then updated into another with /D, as the folder page allows.
install_and_move() {
    take_installer
    custom=$drive_c/Programas\ Açaí/Trelvix
    other=$drive_c/Outra\ pasta/Trelvix
    run_windows_command "C:\\trelvix-setup.exe /S /D=$(winepath_of "$custom")" ||
        fail "the install into $custom failed"
    if [ "${1:-}" = while-open ]; then
        open_program "$custom"
        move="C:\\trelvix-setup.exe /S /D=$(winepath_of "$other")"
        status=$(status_of run_windows_command "$move")
        [ "$status" = $in_use ] || fail "with Trelvix open the move ended with $status, not $in_use"
        [ ! -e "$other" ] || fail "with Trelvix open the move made $other"
        [ -f "$custom/trelvix.exe" ] || fail "with Trelvix open the move took its copy away"
        close_program
    fi
    [ "${1:-}" != keep-a-copy ] || cp -a "$custom" "$work/copy"
    run_windows_command "C:\\trelvix-setup.exe /S /D=$(winepath_of "$other")" ||
        fail "the update into $other failed"
}

expect_in_use_only_in_the_other_folder() {
    expect_installed_in "$other"
    [ -f "$shortcut" ] || fail "the shortcut is gone"
    grep -aqF 'C:\Outra pasta\Trelvix\trelvix.exe' "$shortcut" ||
        fail "the shortcut does not start the program in $other"
}

moved_update() {
    install_and_move while-open
    [ ! -e "$custom" ] || fail "the old copy is left: $(ls -A "$custom")"
    [ "$(entry | grep -c 'DisplayName')" = 1 ] || fail "not one entry"
    expect_in_use_only_in_the_other_folder
}

copy_left_behind() {
    install_and_move keep-a-copy
    mkdir -p "$(dirname "$custom")"
    cp -a "$work/copy" "$custom"
    copy=$(winepath_of "$custom")
    run_windows_command "\"$copy\\Desinstalar.exe\" /S _?=$copy" || fail "its uninstaller failed"
    [ ! -e "$custom/trelvix.exe" ] || fail "the copy's uninstaller left its trelvix.exe"
    expect_in_use_only_in_the_other_folder
}

# What NSIS keeps of a file is its bytes: not its time, which follows when the source was checked
# out.
same_bytes() {
    for picture in CPACK_NSIS_MUI_ICON CPACK_NSIS_MUI_UNIICON CPACK_TRELVIX_WIZARD_BITMAP; do
        source=$(sed -n "s/^set($picture \"\(.*\)\")$/\1/p" "$build/CPackConfig.cmake")
        [ -f "$source" ] || fail "no $picture in $build/CPackConfig.cmake"
        cp "$source" "$work/$picture"
        touch -d @86400 "$work/$picture"
        pictures="${pictures:-} -D $picture=$work/$picture"
    done
    # shellcheck disable=SC2086
    make_installer $pictures
    cmp -s "$setup" "$made_setup" || fail "the installer follows its files' times"
}

pkcs11_made() {
    openssl=$7 softhsm2_util=${10} pkcs11_tool=${11} module=${12}
    # A token of the test's own, its key generated inside it: nothing of the key leaves it.
    mkdir -p "$work/tokens"
    printf 'directories.tokendir = %s\nobjectstore.backend = file\n' "$work/tokens" \
        >"$work/softhsm2.conf"
    export SOFTHSM2_CONF=$work/softhsm2.conf TRELVIX_SIGN_PIN=246810
    "$softhsm2_util" --init-token --free --label trelvix --so-pin 13579 --pin "$TRELVIX_SIGN_PIN" \
        >"$work/token.log" 2>&1 || { cat "$work/token.log"; fail "no token"; }
    "$pkcs11_tool" --module "$module" --token-label trelvix --login --pin "$TRELVIX_SIGN_PIN" \
        --keypairgen --key-type rsa:2048 --id 01 --label signer >>"$work/token.log" 2>&1 ||
        { cat "$work/token.log"; fail "no key in the token"; }
    uri="pkcs11:token=trelvix;object=signer;type=private"
    PKCS11_MODULE_PATH=$module "$openssl" req -new -x509 -days 2 -subj "/CN=Trelvix test signer" \
        -engine pkcs11 -keyform engine -key "$uri;pin-value=$TRELVIX_SIGN_PIN" \
        -out "$work/cert.pem" >>"$work/token.log" 2>&1 ||
        { cat "$work/token.log"; fail "no certificate for the token's key"; }

    signing="-D CPACK_TRELVIX_SIGN_CERT=$work/cert.pem -D CPACK_TRELVIX_SIGN_KEY=$uri"
    # shellcheck disable=SC2086
    make_installer -G "ZIP;NSIS" $signing -D "CPACK_TRELVIX_SIGN_PKCS11_MODULE=$module"
}

pkcs11_signed() {
    osslsigncode=$8 cmake=$9 windres=${13}
    made=$(dirname "$work")/pkcs11-made
    setup=$made/packages/trelvix-$version-windows-x86_64-setup.exe
    [ -f "$setup" ] || fail "no $setup: pkcs11-made runs first"
    (cd "$work" && "$cmake" -E tar xf "$made/packages/trelvix-$version-windows-x86_64.zip")
    "$wine64" "$setup" /S || fail "the signed installer failed"
    for file in "$work/trelvix-$version-windows-x86_64/trelvix.exe" "$setup" \
        "$default_folder/trelvix.exe" "$default_folder/Desinstalar.exe"; do
        "$osslsigncode" verify -CAfile "$made/cert.pem" -in "$file" >"$work/verify.log" 2>&1 ||
            { cat "$work/verify.log"; fail "osslsigncode does not verify $file"; }
        echo "signed in the token and verified: $file"
    done
    "$windres" -i "$default_folder/Desinstalar.exe" -O rc 2>/dev/null |
        grep -q "VALUE \"FileDescription\", \"Trelvix $version: instala e remove o Trelvix\"" ||
        fail "the uninstaller does not carry the description that fits it"
    uninstall_and_wait "$default_folder"
    [ ! -e "$default_folder" ] || fail "the signed uninstaller left $(ls -A "$default_folder")"
}

rm -rf "$work"
mkdir -p "$work"
# These make installers and install nothing.
case $scenario in
make-installer)
    make_installer
    exit 0
    ;;
pkcs11-made)
    pkcs11_made "$@"
    exit 0
    ;;
same-bytes)
    same_bytes
    echo "$scenario: as expected"
    exit 0
    ;;
esac
# Whatever the last scenario left, passed or failed; what this one leaves stays for a look.
remove_any_install
case $scenario in
install-uninstall) install_uninstall ;;
pages) through_the_pages ;;
open-uninstall) open_uninstall ;;
open-update) open_update ;;
custom-folder) custom_folder ;;
moved-update) moved_update ;;
copy-left-behind) copy_left_behind ;;
pkcs11-signed) pkcs11_signed "$@" ;;
*) fail "no such scenario" ;;
esac
echo "$scenario: as expected"
