#!/bin/sh
# SPDX-License-Identifier: MIT
# Remakes wizard.bmp, the picture on the installer's welcome and finish pages (164 by 314 px, as
# NSIS's Modern UI shows it), from the program's icon, src/windows/trelvix.svg. The build takes it
# as it is committed, so that it needs neither tool.
# Needs Debian's librsvg2-bin (rsvg-convert) and imagemagick.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rsvg-convert --width 128 --height 128 ../../src/windows/trelvix.svg --output "$work/icon.png"
convert -size 164x314 gradient:'#e8f1f8-#c9d9e6' "$work/icon.png" -gravity north \
    -geometry +0+48 -composite -alpha off -type TrueColor +set date:create +set date:modify \
    BMP3:wizard.bmp
