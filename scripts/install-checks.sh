# Checks shared by scripts/test-install.sh and scripts/test-package.sh; sourced, not run.
# Run from the repository's top folder, with build/ configured and built.

app_id=io.github.brindle_game.Brindle
icon_sizes=(16 22 24 32 48 64 128 256 512)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)

# A command that fails outside a check still names itself.
trap 'echo "FAIL: ${BASH_SOURCE[0]}:$LINENO: $BASH_COMMAND" >&2' ERR

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The executables a prefix must hold: the game and the player's tools (brindle-prefs once built).
expected_bins() {
  local bin
  for bin in brindle brindle-autopilot brindle-mapcode brindle-prefs brindle-progress; do
    [[ $bin == brindle-prefs && ! -e build/bin/brindle-prefs ]] && continue
    echo "$bin"
  done
}

# check_layout PREFIX BINDIR: the files of an installed game (executables in PREFIX/BINDIR), and
# nothing of the build's own.
check_layout() {
  local p=$1 bindir=$2 f size
  [[ "$(ls "$p/$bindir" | sort)" == "$(expected_bins | sort)" ]] ||
    fail "$bindir holds: $(ls "$p/$bindir" | tr '\n' ' ') instead of: $(expected_bins | tr '\n' ' ')"
  for f in "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    share/man/man6/brindle.6.gz share/doc/brindle/copyright share/doc/brindle/changelog.gz; do
    [[ -s "$p/$f" ]] || fail "missing $f"
  done
  for size in "${icon_sizes[@]}"; do
    f="$p/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    grep -q "PNG image data, $size x $size," <<<"$(file "$f")" || fail "icon $f: $(file -b "$f")"
  done
  if [[ -e data/config.json ]]; then
    cmp -s data/config.json "$p/share/brindle/config.json" || fail "share/brindle/config.json is not data/config.json"
  fi
  if [[ -e data/credits.txt ]]; then
    cmp -s data/credits.txt "$p/share/doc/brindle/credits.txt" || fail "the credits are not in share/doc/brindle"
  fi
  f=$(find "$p" \( -name 'test-*' -o -name 'bench-*' -o -name 'fuzz-*' -o -name '*.a' -o -name '*.h' \) -print -quit)
  [[ -z "$f" ]] || fail "a build product that is not for players: $f"
  for f in "$p/$bindir"/*; do
    ! grep -qE 'RPATH|RUNPATH' <<<"$(readelf -d "$f")" || fail "$f keeps a run path into the build"
    ! grep -qF "$PWD/" "$f" || fail "$f names the checkout it was built from ($PWD): $(strings -a "$f" | grep -F "$PWD/" | head -3)"
    gzip -dc "$p/share/man/man6/$(basename "$f").6.gz" >/dev/null 2>&1 || fail "no man page for $(basename "$f")"
  done
}

# check_desktop_files PREFIX: the launcher entry and metainfo pass the standard validators and agree
# with the icons, the executable and the README's screenshots.
check_desktop_files() {
  local p=$1 desktop metainfo shot
  desktop="$p/share/applications/$app_id.desktop"
  metainfo="$p/share/metainfo/$app_id.metainfo.xml"
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
  appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects $metainfo"
  grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry's icon is not $app_id"
  grep -qx "Exec=brindle" "$desktop" || fail "the desktop entry does not start brindle"
  grep -qF "<release version=\"$version\"" "$metainfo" || fail "metainfo does not name release $version"
  while read -r shot; do
    grep -qF "/$shot</image>" "$metainfo" || fail "metainfo does not show the README's $shot"
  done < <(grep -oE '^!\[[^]]*\]\(docs/screenshots/[^)]+\)' README.md | grep -oE 'docs/screenshots/[^)]+')
}

# check_installed_game GAME SHARE WORK: the game as installed, run from a folder of its own with a
# fresh home: --version, --help, a usage error, a headless script and a screenshot.
check_installed_game() {
  local game=$1 share=$2 work=$3 out err status
  mkdir -p "$work/cwd" "$work/home"
  local -a env=(env "HOME=$work/home" "XDG_DATA_HOME=$work/home/data")
  cd "$work/cwd"

  out=$("${env[@]}" "$game" --version)
  [[ "$out" == "brindle $version" ]] || fail "--version says '$out', not 'brindle $version'"
  out=$("${env[@]}" "$game" --help)
  grep -qxF "Game files: $share" <<<"$out" || fail "--help does not name $share: $out"
  grep -qxF "Data directory: $work/home/data/brindle" <<<"$out" || fail "--help does not name the data directory"

  status=0
  err=$("${env[@]}" "$game" --bogus 2>&1 >/dev/null) || status=$?
  [[ $status -eq 2 && $(wc -l <<<"$err") -eq 2 && "$err" == "brindle: "*"--help"* ]] ||
    fail "an unknown option gave exit $status and: $err"

  printf '%s\n' "expect pref:first_version $version" 'press PlayButton' 'wait-seconds 2' 'expect state Playing' \
    'expect current_stage 0' >"$work/run.script"
  "${env[@]}" "$game" --headless --script "$work/run.script" >"$work/script.out" 2>&1 ||
    fail "the headless script failed: $(cat "$work/script.out")"
  [[ -e "$work/home/data/brindle/prefs.sqlite3" ]] || fail "the game kept nothing in its default data directory"

  "${env[@]}" LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$game" --screenshot "$work/shot.png" --frames 30 --width 480 --height 300 >"$work/shot.log" 2>&1 ||
    fail "the screenshot run failed: $(cat "$work/shot.log")"
  grep -q "PNG image data, 480 x 300," <<<"$(file "$work/shot.png")" || fail "screenshot: $(file -b "$work/shot.png")"
  ! grep -qiE 'font' "$work/shot.log" || fail "the installed game did not find its fonts: $(cat "$work/shot.log")"
  [[ -z "$(ls -A "$work/cwd")" ]] || fail "the game wrote into its working folder: $(ls -A "$work/cwd")"
  cd - >/dev/null
}
