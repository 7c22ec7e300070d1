#!/usr/bin/env bash
# Builds the parts of the game that run threads with clang under ThreadSanitizer in build/tsan and
# runs them: the save queue and its worker (the progress tests), the analytics writer, the audio
# system with its device and the sound manager, the art builder's workers, the game services'
# sign-in, and one headless autoplay run from stage 0 to 499 with its saves and analytics. Any race
# fails the suite. Only these targets are built, at -O1 with line tables, to keep it cheap in CI
# (8 minutes of CPU with its build: at most 10 minutes on two cores, measured on a busy machine).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BRINDLE_TSAN_BUILD_DIR:-build/tsan}"
jobs="${BRINDLE_TSAN_JOBS:-$(nproc)}"

flags="-fsanitize=thread -fno-omit-frame-pointer -O1 -gline-tables-only"
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Tsan -DCMAKE_C_FLAGS_TSAN="$flags" -DCMAKE_CXX_FLAGS_TSAN="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS_TSAN="-fsanitize=thread" \
  -DBRINDLE_WERROR=ON -DBRINDLE_BENCHMARKS=OFF >/dev/null
tests=(test-progress test-services-analytics test-engine-audio test-presentation-audio test-art
  test-services-platform)
cmake --build "$build" -j "$jobs" --target "${tests[@]}" brindle

# Like the main suite, never on the player's own folders.
sandbox=$(mktemp -d "${TMPDIR:-/tmp}/brindle-tsan-XXXXXX")
trap 'rm -rf "$sandbox"' EXIT
export HOME="$sandbox/home" XDG_DATA_HOME="$sandbox/data" XDG_CONFIG_HOME="$sandbox/config"
export XDG_CACHE_HOME="$sandbox/cache" BRINDLE_SOURCE_DIR="$PWD"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/sanitize/tsan.supp:${TSAN_OPTIONS:-}"

status=0
for test in "${tests[@]}"; do
  # The steady-frame allocation checks belong to the normal build: under the sanitizer the counter
  # sees every malloc of the system's libraries too. So do the saves killed mid-write and the two
  # games sharing a folder: their children, forked from a test process that runs threads, start
  # threads of their own (the save worker, the owner record's heartbeat), which ThreadSanitizer
  # cannot follow after such a fork (it kills the child).
  if ! "$build/bin/$test" --gtest_brief=1 \
    --gtest_filter='-*AllocateNothing*:*AllocatesNothing*:SharedDirectory.*:InterruptedSave.*'; then
    echo "test-tsan: $test FAILED"
    status=1
  fi
done

# A whole game with its worker threads: every save of 499 stages, the analytics file, the services.
out="$sandbox/autoplay.json"
if ! "$build/bin/brindle" --headless --autoplay --stage 0 --until-stage 499 \
  --data-dir "$sandbox/autoplay" >"$out"; then
  echo "test-tsan: the autoplay run FAILED"
  status=1
elif ! grep -q '"stages_cleared":499' "$out"; then
  echo "test-tsan: the autoplay run did not clear the 499 stages:"
  cat "$out"
  status=1
fi
exit "$status"
