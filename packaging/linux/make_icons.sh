#!/bin/sh
# SPDX-License-Identifier: MIT
# Remakes the menu icons of the Linux packages, hicolor-<size>.png, which the build takes as they
# are committed so that it needs no rasteriser: the sizes the program's Windows icon is drawn for
# on the pixel grid (src/windows/trelvix-<size>.svg), and the larger ones from trelvix.svg, which
# the packages also carry as the scalable icon.
# Needs Debian's librsvg2-bin (rsvg-convert) and optipng.
set -eu
cd "$(dirname "$0")"
drawings=../../src/windows
for size in 16 24 32 48 64; do
    rsvg-convert "$drawings/trelvix-$size.svg" --output hicolor-$size.png
done
for size in 128 256; do
    rsvg-convert --width $size --height $size "$drawings/trelvix.svg" --output hicolor-$size.png
done
# The smallest file that holds the same pixels, with no chunk but the image's own.
optipng -quiet -o7 -strip all hicolor-*.png
