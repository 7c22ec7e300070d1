#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite: the unit and end-to-end tests through
# CTest, then the extra suites in scripts/test-*.sh (fuzzing, windowed runs).
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh || exit 1

ctest_log=build/ctest-summary.log
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 900 | tee "$ctest_log"
ctest_status=${PIPESTATUS[0]}

extra_failed=0
extra_passed=0
for extra in scripts/test-*.sh; do
  [[ -e "$extra" ]] || continue
  echo "== $extra"
  if bash "$extra"; then
    extra_passed=$((extra_passed + 1))
  else
    echo "== $extra FAILED"
    extra_failed=$((extra_failed + 1))
  fi
done

# One closing line for the whole run: CTest's cases plus each extra suite as one.
passed=$(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2 \1/p' "$ctest_log" | tail -n 1)
total=${passed% *}
failed=${passed#* }
total=${total:-0}
failed=${failed:-0}
echo "$((total - failed + extra_passed)) passed, $((failed + extra_failed)) failed"
[[ $ctest_status -eq 0 && $extra_failed -eq 0 ]]
