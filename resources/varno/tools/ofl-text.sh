#!/bin/sh
# Prints the Inter font's licence, taken from Debian's fonts-inter package.
set -eu
copyright=${1:-/usr/share/doc/fonts-inter/copyright}
printf 'Copyright 2016-2022 The Inter Project Authors\n\n'
printf 'This Font Software is licensed under the SIL Open Font License, Version 1.1.\n\n'
awk '/^License: OFL-1.1$/ { body = 1; next }
     body && /^License:/ { exit }
     body { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' "$copyright"
