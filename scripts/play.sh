#!/usr/bin/env bash
# Sets everything up, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [[ -x build/bin/brindle ]]; then
  exec build/bin/brindle "$@"
fi
# Until the game window exists, the newest runnable piece is the track tool.
exec build/bin/brindle-mapcode "$@"
