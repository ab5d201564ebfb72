#!/bin/sh
# Redraws the icon themes (resources/iconthemes, iconthemes.qrc) and the background cats
# (resources/backgrounds, backgrounds.qrc). Needs Qt 6 development files and fonts-dejavu-core;
# the outputs are committed, so builds do not.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$here")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -fPIC -O1 "$here/MakeThemesArt.cpp" -o "$work/MakeThemesArt" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/MakeThemesArt" "$out" /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
