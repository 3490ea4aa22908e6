#!/bin/sh
# SPDX-License-Identifier: MIT
# Remakes trelvix.ico, the program's, and desinstalar.ico, the uninstaller's, which the build takes
# as they are committed so that it needs neither tool: 16 to 64 px as 32-bit bitmaps (icotool would
# keep these few-coloured drawings in 16 colours) from the drawings made for the pixel grid at each
# size, 20 and 40 among them for 125% scaling, 256 px as PNG from trelvix.svg and desinstalar.svg,
# as Windows Vista and later read them.
# Needs Debian's librsvg2-bin (rsvg-convert) and icoutils (icotool).
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for icon in trelvix desinstalar; do
    bitmaps=
    for size in 16 20 24 32 40 48 64; do
        rsvg-convert $icon-$size.svg --output "$work/$icon-$size.png"
        bitmaps="$bitmaps $work/$icon-$size.png"
    done
    rsvg-convert --width 256 --height 256 $icon.svg --output "$work/$icon-256.png"
    # shellcheck disable=SC2086
    icotool --create --bit-depth=32 --output $icon.ico $bitmaps --raw="$work/$icon-256.png"
    icotool --list $icon.ico
done
