#!/usr/bin/env bash
# Plays a game script in a window at several sizes and lays every Nth frame out as one contact sheet,
# a band per size, each frame with its number, so an animation is seen at a glance:
#   scripts/film-strip.sh SCRIPT OUT.png [--every N] [--from F --to T] [--sizes WxH,...]
#                         [--tile-height H] [--data-dir DIR] [--prefs FILE] [-- GAME OPTIONS...]
# --every N     keep every Nth frame (default 4); frames count from the script's first one
# --from/--to   keep only frames F to T
# --sizes       window sizes (default 480x800,600x960,960x600,2560x1080)
# --data-dir    start every size from a copy of this data directory (default: a new player's)
# --prefs FILE  "KEY VALUE [--int|--float|--string]" lines stored with brindle-prefs first
# Options after -- go to the game, e.g. -- --stage 4. Each size runs on an Xvfb server of its own
# with software GL, its data in a fresh folder; BRINDLE_BIN picks the folder of the executables
# (default build/bin). The frames stay in OUT's folder as OUT-frames/WxH/ when BRINDLE_KEEP_FRAMES=1.
# The film line is put in front of the script, so the script's own lines are reported one lower.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${BRINDLE_BIN:-$here/build/bin}
usage() {
  sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
[[ $# -ge 2 ]] || usage
script=$1 out=$2
shift 2
every=4 from="" to="" sizes=480x800,600x960,960x600,2560x1080 tile=200 seed="" prefs=""
game=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --every) every=${2:-}; shift 2 ;;
    --from) from=${2:-}; shift 2 ;;
    --to) to=${2:-}; shift 2 ;;
    --sizes) sizes=${2:-}; shift 2 ;;
    --tile-height) tile=${2:-}; shift 2 ;;
    --data-dir) seed=${2:-}; shift 2 ;;
    --prefs) prefs=${2:-}; shift 2 ;;
    --) shift; game=("$@"); break ;;
    *) echo "film-strip: unknown option $1" >&2; usage ;;
  esac
done
[[ -f $script ]] || { echo "film-strip: no script $script" >&2; exit 2; }
[[ $every =~ ^[0-9]+$ && $every -ge 1 ]] || { echo "film-strip: --every takes a number from 1" >&2; exit 2; }
if [[ -n $from || -n $to ]]; then
  [[ $from =~ ^[0-9]+$ && $to =~ ^[0-9]+$ && $from -ge 1 && $to -ge $from ]] ||
    { echo "film-strip: --from and --to take frames from 1, --to not before --from" >&2; exit 2; }
fi
for tool in brindle brindle-prefs brindle-contact-sheet; do
  [[ -x $bin/$tool ]] || { echo "film-strip: $bin/$tool is missing (build first)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/brindle-film-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
bands=()
failed=0
IFS=',' read -r -a shapes <<<"$sizes"
for shape in "${shapes[@]}"; do
  [[ $shape =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "film-strip: a size is WxH, not $shape" >&2; exit 2; }
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]}
  data=$work/$shape/data frames=$work/$shape/frames
  mkdir -p "$data" "$frames"
  [[ -n $seed ]] && cp -a "$seed/." "$data/"
  if [[ -n $prefs ]]; then
    while read -r key value type; do
      [[ -n $key && $key != \#* ]] || continue
      # shellcheck disable=SC2086
      "$bin/brindle-prefs" --data-dir "$data" set $type "$key" "$value" ||
        { echo "film-strip: brindle-prefs could not set $key" >&2; exit 1; }
    done <"$prefs"
  fi
  { echo "film \"$frames\" $every $from $to"; cat "$script"; } >"$work/$shape/script"
  echo "film-strip: $shape ..." >&2
  LIBGL_ALWAYS_SOFTWARE=1 "$here/tests/support/on_own_display.sh" "$((w + 64))x$((h + 64))" \
    "$bin/brindle" --width "$w" --height "$h" --data-dir "$data" --no-ads --script "$work/$shape/script" \
    --screenshot "$work/$shape/last.png" "${game[@]}" || {
    echo "film-strip: the script failed at $shape (the sheet shows the frames up to there)" >&2
    failed=1
  }
  bands+=("$shape=$frames")
done
"$bin/brindle-contact-sheet" --out "$out" --tile-height "$tile" "${bands[@]}" || exit 1
if [[ ${BRINDLE_KEEP_FRAMES:-0} == 1 ]]; then
  keep="${out%.png}-frames"
  mkdir -p "$keep"
  for shape in "${shapes[@]}"; do rm -rf "${keep:?}/$shape"; cp -a "$work/$shape/frames" "$keep/$shape"; done
fi
exit $failed
