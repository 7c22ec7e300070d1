#!/usr/bin/env bash
# Installs the game from the existing build/ into a temporary prefix and checks it the way a player
# and a desktop see it: the layout, the desktop entry and metainfo through their validators, the
# icons' sizes, and the installed game run from another folder (a short headless script, then a
# screenshot in a real window under xvfb-run). That the man pages name every option is a CTest case.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-checks.sh

started=$SECONDS
cmake --build build >/dev/null # up to date after setup.sh: only checks
work=$(mktemp -d "${TMPDIR:-/tmp}/brindle-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install build --prefix "$prefix" --strip >"$work/install.log"

check_layout "$prefix" bin
check_desktop_files "$prefix"

check_installed_game "$prefix/bin/brindle" "$prefix/share/brindle" "$work/elsewhere"

echo "test-install: the installed game passed in $((SECONDS - started)) s"
