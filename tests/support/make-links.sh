#!/bin/sh
# Host-side link fixture: Wine shows a host symbolic link to a folder as a
# folder carrying FILE_ATTRIBUTE_REPARSE_POINT (links cannot be made from
# inside the prefix).
#   make-links.sh <folder>          (re)creates the fixture
#   make-links.sh <folder> clean    removes it (links only, never their targets)
# The fixture:
#   outside\keep.txt, outside\keep.dmp, outside\sub\keep2.txt   what the links point at
#   toplink -> outside
#   tree\dirlink -> outside, tree\inner\link -> outside
#   tree\filelink -> outside\keep.txt, a link to a file
#   tree\danglink -> outside\gone.txt, a link that leads nowhere
#   cdrive -> the prefix's drive C: (when WINEPREFIX is set), so that
#             cdrive\windows is the Windows folder reached through a link
# and hostile contents of folders being walked (the tests add the rest):
#   walk\dots\sub -> walk\beside, a link beside which a plain "sub." is made
#   walk\stage\a\b -> walk\victim, a folder moved in place of an ancestor
#   walk\swapstage\t -> walk\canary, a folder swapped again and again with
#             the folder of a target "t"
#   walk\stageq\F -> the prefix's system folder (when WINEPREFIX is set), a
#             folder moved in place of the folder of a file action's file
set -e
dir=$1
rm -rf "$dir"
[ "${2:-}" = clean ] && exit 0
mkdir -p "$dir/outside/sub" "$dir/tree/inner"
echo keep > "$dir/outside/keep.txt"
echo keep > "$dir/outside/sub/keep2.txt"
echo keep > "$dir/outside/keep.dmp"
ln -s outside "$dir/toplink"
ln -s ../outside "$dir/tree/dirlink"
ln -s ../../outside "$dir/tree/inner/link"
ln -s ../outside/keep.txt "$dir/tree/filelink"
ln -s ../outside/gone.txt "$dir/tree/danglink"
mkdir -p "$dir/walk/dots" "$dir/walk/beside" "$dir/walk/stage/a" "$dir/walk/stageq"
ln -s ../beside "$dir/walk/dots/sub"
ln -s ../../victim "$dir/walk/stage/a/b"
mkdir -p "$dir/walk/swapstage"
ln -s ../canary "$dir/walk/swapstage/t"
if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX/drive_c" ]; then
  ln -s "$WINEPREFIX/drive_c" "$dir/cdrive"
  ln -s "$WINEPREFIX/drive_c/windows/system32" "$dir/walk/stageq/F"
fi
