#!/usr/bin/env bash
# Puts the page around the game into a built site: the page, its script and style, the home-screen
# manifest, and the icon at 192 and 512 pixels, drawn by the game's own icon tool as on the desktop.
#   web/assemble-site.sh SITE_DIR [NATIVE_BUILD_DIR]
# NATIVE_BUILD_DIR (default build/) holds the native build; its brindle-icon is built when missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
site=${1:?usage: web/assemble-site.sh SITE_DIR [NATIVE_BUILD_DIR]}
native=${2:-$root/build}

mkdir -p "$site"
install -m 644 "$here/index.html" "$here/shell.js" "$here/shell.css" "$here/manifest.webmanifest" "$site/"

icon=$native/bin/brindle-icon
if [[ ! -x "$icon" ]]; then
  if [[ ! -f "$native/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$native" --target brindle-icon >/dev/null
fi
# The game's files' sizes, for the loading bar (a gzipped answer does not tell them).
sizes=()
for name in brindle.wasm brindle.data; do
  [[ -f "$site/$name" ]] && sizes+=("\"$name\": $(stat -c %s "$site/$name")")
done
(IFS=,; echo "{${sizes[*]}}") >"$site/files.json"

drawn=$(mktemp -d)
trap 'rm -rf "$drawn"' EXIT
"$icon" --out "$drawn" --name brindle --size 192 --size 512
for size in 192 512; do
  install -m 644 "$drawn/${size}x${size}/apps/brindle.png" "$site/icon-$size.png"
done
