#!/usr/bin/env bash
# The web version in a real browser: builds the site (scripts/build-web.sh), serves it on 127.0.0.1
# and lets tests/web/drive.py play it in headless Chromium by touch, compare its screenshots and its
# script results with the desktop's, and measure its first frame, frame time and transfer size.
# WEB_OUT=DIR keeps the screenshots there; WEB_UPDATE_REFERENCES=1 writes new reference PNGs.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
if ! command -v chromium >/dev/null; then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq chromium
fi
[[ -x build/bin/brindle ]] || cmake --build build --target brindle brindle-icon >/dev/null

scripts/build-web.sh
echo "test-web: site built after $((SECONDS - started)) s"

args=(--site build-web/site --brindle build/bin/brindle)
[[ -n "${WEB_OUT:-}" ]] && args+=(--out "$WEB_OUT")
[[ "${WEB_UPDATE_REFERENCES:-0}" == 1 ]] && args+=(--update-references)
status=0
/usr/bin/python3 tests/web/drive.py "${args[@]}" || status=$?
echo "test-web: $((SECONDS - started)) s in all"
exit "$status"
