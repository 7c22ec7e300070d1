#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite: the unit and end-to-end tests through
# CTest, then the extra suites in scripts/test-*.sh (format, shuffled orders, fuzzing, install, package).
set -uo pipefail
cd "$(dirname "$0")/.."
# The three builds (build/, build/fuzz, build/asan) take about 5 GB; a full disk shows up much later as
# a compiler's write error, so say it first.
for where in . "${TMPDIR:-/tmp}"; do
  free_kb=$(df -Pk "$where" 2>/dev/null | awk 'NR == 2 { print $4 }')
  if [[ -n "$free_kb" && "$free_kb" -lt $((6 * 1024 * 1024)) ]]; then
    echo "test: only $((free_kb / 1024)) MB free on the disk of $where; the whole run needs about 6 GB"
  fi
done
scripts/setup.sh || exit 1

# The suite never touches the player's own data: it runs with HOME and XDG_DATA_HOME on an empty
# folder, and anything that appears there fails the run. Caches (Mesa's shaders) go elsewhere.
sandbox=$(mktemp -d "${TMPDIR:-/tmp}/brindle-home-XXXXXX") || exit 1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/brindle-cache-XXXXXX") || exit 1
trap 'rm -rf "$sandbox" "$scratch"' EXIT

ctest_log=build/ctest-summary.log
HOME="$sandbox" XDG_DATA_HOME="$sandbox" XDG_CACHE_HOME="$scratch" XDG_CONFIG_HOME="$scratch" \
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 900 | tee "$ctest_log"
ctest_status=${PIPESTATUS[0]}
if [[ -n "$(find "$sandbox" -mindepth 1 -print -quit)" ]]; then
  echo "== the suite wrote into HOME / XDG_DATA_HOME (the player's data would be touched):"
  find "$sandbox" -mindepth 1 | head -n 20
  ctest_status=1
fi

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
