#!/bin/sh
# Runs a command while a drive letter of the test prefix maps a folder of the
# build tree, so that a test program can run from a drive root
# (<letter>:\<program>.exe). The mapping lives only as long as the command:
# Wine names a folder by the drive whose root it is, so every other test
# program started in that folder meanwhile would find itself at that root.
#   map-drive.sh <letter> <folder> <command> [<argument>...]
[ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX/dosdevices" ] || exit 1
link=$WINEPREFIX/dosdevices/$1:
folder=$2
shift 2
ln -sfn "$folder" "$link" || exit 1
rc=0
"$@" || rc=$?
rm -f "$link"
exit $rc
