#!/bin/sh
# Redraws the bundle's own art (valley.jpg, icon.png, the smooth font pack) into resources/varno.
# Needs Qt 6 development files and fonts-inter; the outputs are committed, so builds do not.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$here")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -fPIC -O1 "$here/MakeArt.cpp" -o "$work/MakeArt" $(pkg-config --cflags --libs Qt6Gui)
"$here/ofl-text.sh" > "$work/OFL.txt"
QT_QPA_PLATFORM=offscreen "$work/MakeArt" "$work/art" /usr/share/fonts/opentype/inter/Inter-Medium.otf "$work/OFL.txt"
cp "$work/art/valley.jpg" "$work/art/icon.png" "$work/art/spin-up.png" "$work/art/spin-down.png" "$out/"
# Fixed times and order, so the same art gives the same zip.
find "$work/art/fontpack" -exec touch -d 2024-01-01T00:00:00Z {} +
rm -f "$out/font/Torvella Varno Font.zip"
(cd "$work/art/fontpack" && find . -type f | LC_ALL=C sort | sed 's|^\./||' | zip -X -q -@ "$out/font/Torvella Varno Font.zip")
