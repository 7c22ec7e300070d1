#!/usr/bin/env bash
# Whole-process CPU per swap of the game in a window under software GL, as a player's window runs it
# (frames held to 60 a second): an autoplayed run from stage 30 and the game-over screen at rest,
# 10 s each, at each size.
#   scripts/bench-window-cpu.sh [--sizes WxH,...] [--rounds N] [--cores LIST] [--threads N]
# --sizes    window sizes (default 960x600,2560x1080,2560x1440)
# --rounds   runs per size (default 1); every run is printed, so the spread shows
# --cores    pin the benchmark (and software GL's threads) to these cores (taskset -c LIST)
# --threads  software GL's render threads (LP_NUM_THREADS; default: the driver's choice)
# Prints one line per run: size, CPU ms per swap and frames shown a second of the run, and the
# share of a core the game-over screen takes at rest. Needs build/bin/bench-window (BRINDLE_BIN
# picks another folder) and xvfb-run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${BRINDLE_BIN:-$here/build/bin}/bench-window
sizes=960x600,2560x1080,2560x1440 rounds=1 cores="" threads=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --sizes) sizes=${2:?}; shift 2 ;;
    --rounds) rounds=${2:?}; shift 2 ;;
    --cores) cores=${2:?}; shift 2 ;;
    --threads) threads=${2:?}; shift 2 ;;
    *) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
[[ -x $bin ]] || { echo "bench-window-cpu: no $bin (build the bench-window target)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "bench-window-cpu: needs xvfb-run" >&2; exit 2; }
pin=()
[[ -n $cores ]] && pin=(taskset -c "$cores")
field() { grep -o "$1=[0-9.]*" | head -1 | cut -d= -f2; }
IFS=, read -ra list <<<"$sizes"
printf '%-10s %6s %16s %14s %22s\n' size round cpu_ms_per_swap frames_per_s game_over_core_pct
for size in "${list[@]}"; do
  for ((r = 1; r <= rounds; r++)); do
    home=$(mktemp -d)
    out=$(env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
      XDG_CACHE_HOME="$home/cache" BRINDLE_BENCH_SIZE="$size" LIBGL_ALWAYS_SOFTWARE=1 \
      ${threads:+LP_NUM_THREADS=$threads} "${pin[@]}" \
      xvfb-run -a -s "-screen 0 2600x1500x24" "$bin" \
      --benchmark_filter='BM_WindowedAutoplayPaced|BM_WindowedGameOverAtRest' 2>&1) || true
    rm -rf "$home"
    play=$(grep '^BM_WindowedAutoplayPaced' <<<"$out" || true)
    rest=$(grep '^BM_WindowedGameOverAtRest' <<<"$out" || true)
    if [[ -z $play || -z $rest ]]; then
      echo "bench-window-cpu: bench-window failed at $size:" >&2
      tail -5 <<<"$out" >&2
      exit 1
    fi
    printf '%-10s %6d %16s %14s %22s\n' "$size" "$r" "$(field cpu_ms_per_swap <<<"$play")" \
      "$(field swaps_per_second <<<"$play")" "$(field core_percent <<<"$rest")"
  done
done
