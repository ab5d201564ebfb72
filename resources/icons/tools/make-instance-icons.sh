#!/bin/sh
# Redraws the built-in instance icons into resources/icons/ostrevo/<size>/instances.
# Needs Qt 6 development files; the outputs are committed, so builds do not.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$here")/ostrevo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -fPIC -O1 "$here/MakeInstanceIcons.cpp" -o "$work/MakeInstanceIcons" $(pkg-config --cflags --libs Qt6Gui)
rm -rf "$out/32x32/instances" "$out/50x50/instances" "$out/128x128/instances"
QT_QPA_PLATFORM=offscreen "$work/MakeInstanceIcons" "$out"
# The resource list, so the bundle holds exactly what was drawn.
{
    echo '<RCC>'
    echo '  <qresource prefix="/icons/ostrevo">'
    (cd "$out" && find 32x32/instances 50x50/instances 128x128/instances -name '*.png' | LC_ALL=C sort) |
        sed 's|.*|    <file alias="&">icons/ostrevo/&</file>|'
    echo '  </qresource>'
    echo '</RCC>'
} > "$(dirname "$(dirname "$here")")/instanceicons.qrc"
