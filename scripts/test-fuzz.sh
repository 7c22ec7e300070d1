#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each for a bounded time,
# seeded with save files written by the game and, when Mono is installed, by a real .NET writer.
# Exits non-zero when a target crashes, leaks or trips a sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BRINDLE_FUZZ_BUILD_DIR:-build/fuzz}"
seconds="${BRINDLE_FUZZ_SECONDS:-60}"

cmake -S . -B "$build" -G Ninja -DBRINDLE_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz-progress-reader fuzz-progress-seeds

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

for target in fuzz-progress-reader; do
  echo "== $target for ${seconds}s"
  # -rss_limit_mb and -timeout turn unbounded allocation and hangs into failures.
  # The fuzzer's own chatter goes to a log; it is shown only when the target fails.
  log="$build/$target.log"
  if ! "$build/bin/$target" -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=256 -timeout=5 \
      -artifact_prefix="$build/" "$corpus" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "$target: FAILED (artifacts in $build/)"
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log" || tail -n 1 "$log"
done
