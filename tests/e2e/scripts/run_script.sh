#!/bin/sh
# Runs one game script on a fresh data directory and checks how it ended.
#   run_script.sh BRINDLE SCRIPT EXPECTED_EXIT [STDERR_PATTERN] [PLAYED_UNTIL] [PREFS]
# PLAYED_UNTIL > 0 first lets the autopilot clear stages 0 .. PLAYED_UNTIL-1 on that directory, so
# the script starts as a returning player. PREFS is a file of "KEY VALUE [--int|--float|--string]"
# lines that brindle-prefs stores there first.
brindle=$1 script=$2 expected=$3 pattern=$4 played=${5:-0} prefs=${6:-}
data=$(mktemp -d "${TMPDIR:-/tmp}/brindle-script-XXXXXX") || exit 1
trap 'rm -rf "$data"' EXIT
if [ "$played" -gt 0 ]; then
  "$brindle" --headless --autoplay --stage 0 --until-stage "$played" --data-dir "$data" >/dev/null || {
    echo "the autopilot could not clear stages 0 to $((played - 1))"; exit 1; }
fi
if [ -n "$prefs" ]; then
  tool="$(dirname "$brindle")/brindle-prefs"
  while read -r key value type; do
    [ -n "$key" ] || continue
    "$tool" --data-dir "$data" set $type "$key" "$value" || { echo "brindle-prefs could not set $key"; exit 1; }
  done <"$prefs"
fi
"$brindle" --headless --script "$script" --data-dir "$data" --no-ads 2>"$data/stderr"
code=$?
cat "$data/stderr"
if [ "$code" -ne "$expected" ]; then
  echo "exit code $code, expected $expected"; exit 1
fi
if [ -n "$pattern" ] && ! grep -q -- "$pattern" "$data/stderr"; then
  echo "stderr lacks: $pattern"; exit 1
fi
exit 0
