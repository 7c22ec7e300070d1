#!/usr/bin/env bash
# Every test binary, whole in one process, in two shuffled orders: no test may depend on another
# having run before it, or on running alone. (CTest runs each case in a process of its own, which
# hides such faults.) The window-game cases need a display and run one per process under CTest.
set -uo pipefail
cd "$(dirname "$0")/.."
failed=0
for bin in build/bin/test-*; do
    [[ -x "$bin" ]] || continue
    [[ "$(basename "$bin")" == test-window-game ]] && continue
    for seed in 1 2; do
        if ! BRINDLE_SOURCE_DIR="$PWD" "$bin" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 \
            >"build/shuffle-$(basename "$bin")-$seed.log" 2>&1; then
            echo "test-shuffle: $bin failed with seed $seed (build/shuffle-$(basename "$bin")-$seed.log)"
            failed=1
        fi
    done
done
[[ $failed -eq 0 ]] && echo "test-shuffle: every binary passed in two shuffled orders"
exit $failed
