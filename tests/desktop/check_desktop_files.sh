#!/bin/sh
# SPDX-License-Identifier: MIT
# The menu entry and the AppStream metainfo as the build installs them: valid for
# desktop-file-validate, and for appstreamcli strictly, alone and with the tree they name (the
# entry, the icons). The notes the given tags stand for are lowered to pedantic ones.
# Usage: check_desktop_files.sh CMAKE BUILD_DIR WORK_DIR DESKTOP_FILE_VALIDATE APPSTREAMCLI NOTES
set -eu
cmake=$1 build=$2 work=$3 desktop_file_validate=$4 appstreamcli=$5 notes=$6

rm -rf "$work"
"$cmake" --install "$build" --prefix "$work/usr" --component desktop >/dev/null
set -- "$work"/usr/share/applications/*.desktop
[ $# -eq 1 ] && [ -f "$1" ] || { echo "not one menu entry: $*" >&2; exit 1; }
entry=$1
metainfo=$work/usr/share/metainfo/$(basename "$entry" .desktop).metainfo.xml
[ -f "$metainfo" ] || { echo "no metainfo named for $entry" >&2; exit 1; }

# desktop-file-validate says nothing of a valid entry, and exits with 0 after a mere hint too.
report=$("$desktop_file_validate" "$entry" 2>&1) || { echo "$report" >&2; exit 1; }
[ -z "$report" ] || { echo "$report" >&2; exit 1; }

# The metainfo is written as Debian 12's AppStream 0.16 reads it, with developer_name; 1.0 and
# later read it too, and would rather have the developer block that 0.16 does not know.
case $("$appstreamcli" --version) in
*" 0."*) ;;
*) notes=${notes:+$notes,}developer-name-tag-deprecated,developer-info-missing ;;
esac
override=
if [ -n "$notes" ]; then
    override=--override=$(echo "$notes" | sed 's/,/=pedantic,/g')=pedantic
fi
"$appstreamcli" validate --no-net --strict --explain $override "$metainfo"
"$appstreamcli" validate-tree --no-net --strict --explain $override "$work"
