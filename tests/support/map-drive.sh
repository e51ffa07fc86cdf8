#!/bin/sh
# Maps a drive letter of the test prefix to a folder of the build tree, so
# that a test program can run from a drive root (<letter>:\<program>.exe).
#   map-drive.sh <letter> <folder>          maps it
#   map-drive.sh <letter> <folder> clean    removes the mapping (the link only)
set -e
[ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX/dosdevices" ] || exit 1
link=$WINEPREFIX/dosdevices/$1:
rm -f "$link"
[ "${3:-}" = clean ] && exit 0
ln -s "$2" "$link"
