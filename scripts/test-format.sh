#!/usr/bin/env bash
# Every tracked C++ source and header follows the project's .clang-format (fix with clang-format -i).
set -uo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "test-format: clang-format is missing (scripts/deps.txt lists it)"
  exit 1
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror || {
  echo "test-format: the files above differ from .clang-format; run clang-format -i on them"
  exit 1
}
echo "test-format: every source file is formatted"
