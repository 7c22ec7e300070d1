#!/usr/bin/env bash
# scripts/film-strip.sh end to end at one small size: the film keeps exactly the frames asked for,
# a screenshot line writes its picture, and the contact sheet is made.
#   film_strip_test.sh SOURCE_DIR BIN_DIR
set -uo pipefail
source_dir=$1 bin=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/brindle-film-test-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cat >film.script <<'SCRIPT'
wait 20
screenshot still.png
wait 20
print rect:PlayButton view
SCRIPT
BRINDLE_BIN=$bin BRINDLE_KEEP_FRAMES=1 "$source_dir/scripts/film-strip.sh" film.script sheet.png \
  --every 5 --from 12 --to 31 --sizes 480x320 --tile-height 64 >out.txt 2>err.txt || {
  cat err.txt; echo "film-strip failed"; exit 1; }
kept=$(cd sheet-frames/480x320 && echo frame-*.png)
[[ $kept == "frame-000012.png frame-000017.png frame-000022.png frame-000027.png" ]] || {
  echo "kept: $kept"; exit 1; }
[[ -s still.png && -s sheet.png ]] || { echo "still.png or sheet.png missing"; exit 1; }
grep -q '"rect:PlayButton":"[0-9-]*,[0-9-]*,[0-9]*,[0-9]*"' out.txt || { cat out.txt; echo "no rect"; exit 1; }
exit 0
