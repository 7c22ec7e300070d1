#!/usr/bin/env bash
# Builds the game and its tests with clang under AddressSanitizer and UndefinedBehaviorSanitizer in
# build/asan and runs every CTest case there. Any finding fails the case it happens in. The build is
# kept lean for CI: no benchmarks, -O1, line tables only.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BRINDLE_SANITIZE_BUILD_DIR:-build/asan}"
jobs="${BRINDLE_SANITIZE_JOBS:-$(nproc)}"

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -gline-tables-only"
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_C_FLAGS_SANITIZE="$flags" -DCMAKE_CXX_FLAGS_SANITIZE="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS_SANITIZE="-fsanitize=address,undefined" \
  -DBRINDLE_WERROR=ON -DBRINDLE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs"

supp="$PWD/scripts/sanitize"
export ASAN_OPTIONS="detect_stack_use_after_return=1:strict_init_order=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:${LSAN_OPTIONS:-}"
# The cases that open a window or a GL context load the system's GL and X libraries, which allocate
# for good from code that is unloaded before the leak check, so no suppression can name it. They run
# with every address and undefined-behaviour check, without the leak check; everything else with it.
windowed='^(engine-render-gl|window-)'
status=0
ASAN_OPTIONS="detect_leaks=1:$ASAN_OPTIONS" \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900 -E "$windowed" || status=1
ASAN_OPTIONS="detect_leaks=0:$ASAN_OPTIONS" \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900 -R "$windowed" || status=1
exit "$status"
