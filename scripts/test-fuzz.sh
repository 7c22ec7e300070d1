#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each for a bounded time:
# the save-file reader (seeded with files written by the game and, when Mono is installed, by a real
# .NET writer), the preference store's loader (seeded with stores the store wrote), the script
# reader (seeded with the end-to-end scripts), the deployment configuration's reader (seeded with the
# shipped config.json and a few variants), the replay file's reader (seeded with the tests' golden
# replay), the leaderboards file (seeded with files the leaderboards wrote), the game's command line
# (seeded with command lines of the README's kinds) and the data directory's owner record (seeded with a
# record as the game writes it). BRINDLE_FUZZ_SECONDS is the time of all of them together.
# Exits non-zero when a target crashes, leaks or trips a sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BRINDLE_FUZZ_BUILD_DIR:-build/fuzz}"
seconds="${BRINDLE_FUZZ_SECONDS:-60}"

cmake -S . -B "$build" -G Ninja -DBRINDLE_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz-progress-reader fuzz-progress-seeds fuzz-prefs-loader fuzz-prefs-seeds \
  fuzz-script-reader fuzz-config-parser fuzz-replay-reader fuzz-leaderboards-file fuzz-leaderboards-seeds \
  fuzz-command-line fuzz-owner-record

corpus="$build/corpus/progress"
mkdir -p "$corpus"
"$build/bin/fuzz-progress-seeds" "$corpus"
if command -v mcs >/dev/null && command -v mono >/dev/null; then
  peer="$build/peer/LevelProgress.exe"
  mkdir -p "$(dirname "$peer")"
  mcs -nologo -out:"$peer" tests/interop/peer/LevelProgress.cs
  mono "$peer" write "$corpus/peer-nulls.sav" "null,7:101:0,null,null,8:000:1"
  mono "$peer" write "$corpus/peer-shared.sav" "4:010:0,5:111:1" --shared-flags
  mono "$peer" write-object-array "$corpus/peer-object-array.sav" "1:111:1"
  mono "$peer" write-string "$corpus/peer-string.sav"
fi

mkdir -p "$build/corpus/prefs" "$build/corpus/script" "$build/corpus/config" "$build/corpus/replay" \
  "$build/corpus/owner"
printf 'brindle-owner 1\nhost vm\nboot 0b6f0f8e-8d7c-4b8e-9a43-1f2d3c4b5a69\npid 4242\nstart 327106\nheartbeat 1798999200\n' \
  >"$build/corpus/owner/game.txt"
cp tests/replay/golden/*.brpl "$build/corpus/replay/"
"$build/bin/fuzz-prefs-seeds" "$build/corpus/prefs"
cp tests/e2e/scripts/*.script tests/window/*.script "$build/corpus/script/"
cp data/config.json "$build/corpus/config/shipped.json"
printf '{"privacy_page": "https://mine.example/p"}' >"$build/corpus/config/one-field.json"
printf '{"leaderboards": {"stage_reached": 7}}' >"$build/corpus/config/not-a-string.json"
printf '{"store_page": "caf\\u00e9", "leaderboards": []}' >"$build/corpus/config/escapes.json"
mkdir -p "$build/corpus/leaderboards" "$build/corpus/command-line"
"$build/bin/fuzz-leaderboards-seeds" "$build/corpus/leaderboards"
# One argument after another, each ended by a NUL.
args() { printf '%s\0' "$@"; }
args --headless --autoplay --stage 3 --until-stage 5 --fail-at-tile 4012 >"$build/corpus/command-line/autoplay"
args --headless --script game.script --stage 6 --data-dir /srv/games/brindle >"$build/corpus/command-line/script"
args --width 480 --height 800 --screenshot shot.png --frames 60 >"$build/corpus/command-line/screenshot"
args --data-dir= --sound-log s.jsonl --help >"$build/corpus/command-line/help"

# The share of the time each target gets, in percent: the save reader is the oldest and widest; the
# configuration's reader is a thin layer over a JSON library, the replay reader a small flat format,
# the leaderboards three statements over SQLite, the command line a layer over CLI11 and the owner
# record a handful of lines, so they need the least.
declare -A share=([fuzz-progress-reader]=27 [fuzz-prefs-loader]=23 [fuzz-script-reader]=15 [fuzz-config-parser]=7
  [fuzz-replay-reader]=9 [fuzz-leaderboards-file]=8 [fuzz-command-line]=8 [fuzz-owner-record]=3)
declare -A corpora=([fuzz-progress-reader]=progress [fuzz-prefs-loader]=prefs [fuzz-script-reader]=script
  [fuzz-config-parser]=config [fuzz-replay-reader]=replay [fuzz-leaderboards-file]=leaderboards
  [fuzz-command-line]=command-line [fuzz-owner-record]=owner)
for target in fuzz-progress-reader fuzz-prefs-loader fuzz-script-reader fuzz-config-parser fuzz-replay-reader \
  fuzz-leaderboards-file fuzz-command-line fuzz-owner-record; do
  time_for=$((seconds * share[$target] / 100))
  time_for=$((time_for > 0 ? time_for : 1))
  corpus="$build/corpus/${corpora[$target]}"
  echo "== $target for ${time_for}s"
  # -rss_limit_mb and -timeout turn unbounded allocation and hangs into failures.
  # The fuzzer's own chatter goes to a log; it is shown only when the target fails.
  log="$build/$target.log"
  if ! "$build/bin/$target" -max_total_time="$time_for" -rss_limit_mb=512 -malloc_limit_mb=256 -timeout=5 \
      -artifact_prefix="$build/" "$corpus" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "$target: FAILED (artifacts in $build/)"
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log" || tail -n 1 "$log"
done
