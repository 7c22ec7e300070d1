#!/usr/bin/env bash
# Runs a command on an X server of its own and returns the command's exit status:
#   on_own_display.sh WIDTHxHEIGHT COMMAND...
# Xvfb picks a free display itself (-displayfd), so cases started side by side cannot race for one
# (as they can with xvfb-run -a, whose clean-up also fails a run whose server is already gone).
set -uo pipefail
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/x-display-XXXXXX") || exit 1
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 1 200); do
  [[ -s "$dir/display" ]] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "on_own_display: Xvfb did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
  fi
  sleep 0.05
done
[[ -s "$dir/display" ]] || { echo "on_own_display: Xvfb gave no display within 10 s" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$dir/display")" "$@"
