#!/bin/sh
# SPDX-License-Identifier: MIT
# Remakes trelvix.ico from trelvix.svg, and from the drawings made for the pixel grid at 16 and
# 24 px, which the build takes as it is committed so that it needs neither tool: 16 to 48 px as
# bitmaps, 256 px as PNG, as Windows Vista and later read it.
# Needs Debian's librsvg2-bin (rsvg-convert) and icoutils (icotool).
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 24; do
    rsvg-convert trelvix-$size.svg --output "$work/$size.png"
done
for size in 32 48 256; do
    rsvg-convert --width "$size" --height "$size" trelvix.svg --output "$work/$size.png"
done
icotool --create --output trelvix.ico "$work/16.png" "$work/24.png" "$work/32.png" \
    "$work/48.png" --raw="$work/256.png"
icotool --list trelvix.ico
