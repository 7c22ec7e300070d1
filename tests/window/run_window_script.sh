#!/bin/sh
# Plays one game script in a hidden window (keys and gamepads need one) on a fresh data directory.
#   run_window_script.sh BRINDLE SCRIPT [PREFS [THEN]]
# PREFS is a file of "KEY VALUE [--int|--float|--string]" lines that brindle-prefs stores first
# ("-" for none). THEN is a second script played after the first, in a new game on the same data
# directory: what the first stored must still be there.
# BRINDLE_WINDOW_SHOTS keeps the last frame there as <script name>.png, to look at.
brindle=$1 script=$2 prefs=${3:-} then=${4:-}
[ "$prefs" = - ] && prefs=
data=$(mktemp -d "${TMPDIR:-/tmp}/brindle-window-script-XXXXXX") || exit 1
trap 'rm -rf "$data"' EXIT
if [ -n "$prefs" ]; then
  tool="$(dirname "$brindle")/brindle-prefs"
  while read -r key value type; do
    [ -n "$key" ] || continue
    "$tool" --data-dir "$data" set $type "$key" "$value" || { echo "brindle-prefs could not set $key"; exit 1; }
  done <"$prefs"
fi
shot="$data/last.png"
[ -n "${BRINDLE_WINDOW_SHOTS:-}" ] && shot="$BRINDLE_WINDOW_SHOTS/$(basename "$script" .script).png"
play() {
  LIBGL_ALWAYS_SOFTWARE=1 "$(dirname "$0")/../support/on_own_display.sh" 1280x1024 "$brindle" --data-dir "$data" --no-ads \
    --script "$1" --screenshot "$shot" --width 960 --height 600
}
play "$script" || exit $?
[ -z "$then" ] || play "$then"
