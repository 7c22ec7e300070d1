#!/usr/bin/env bash
# Builds the Debian package from the existing build/ with CPack and checks it: its control fields and
# computed dependencies, its file list, stripped binaries, lintian with no errors, and then installs it
# with dpkg into a throw-away root, runs the game from there and removes it again, leaving the
# player's data alone.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-checks.sh

started=$SECONDS
cmake --build build >/dev/null # up to date after setup.sh: only checks
work=$(mktemp -d "${TMPDIR:-/tmp}/brindle-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd build && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/cpack/brindle_*.deb)
[[ "$(basename "$deb")" == "brindle_${version}_$(dpkg --print-architecture).deb" ]] || fail "package named $deb"

# ---- control fields: the dependencies are the computed shared libraries plus what is opened at run time.
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == brindle && "$(field Version)" == "$version" ]] || fail "package $(field Package) $(field Version)"
[[ "$(field Section)" == games ]] || fail "section $(field Section)"
depends=$(field Depends)
# Every library the executables need comes from a package that Depends names.
dep_names=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
needed=$(for bin in $(expected_bins); do
  for lib in $(readelf -d "build/bin/$bin" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p'); do
    ldd "build/bin/$bin" | awk -v lib="$lib" '$1 == lib { print $3 }'
  done
done | sort -u)
for lib in $needed; do
  # dpkg knows a library by the path its package ships, with or without the /usr of a merged root.
  pkg=
  for path in "$lib" "/usr$lib" "${lib#/usr}" "$(realpath "$lib")"; do
    pkg=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1) || true
    [[ -n "$pkg" ]] && break
  done
  [[ -n "$pkg" ]] || fail "no package holds $lib"
  grep -qxF "$pkg" <<<"$dep_names" || fail "Depends lacks $pkg (for $lib): $depends"
done
for dep in libgl1 fonts-dejavu-core; do
  grep -qxF "$dep" <<<"$dep_names" || fail "Depends lacks $dep: $depends"
done
info=$(dpkg-deb -I "$deb")
grep -q ' md5sums' <<<"$info" || fail "no md5sums in the package"

# ---- the files: the installed layout under /usr, owned by root, nothing else.
dpkg-deb -c "$deb" >"$work/contents"
! grep -vE '^[-dl][rwx-]{9} root/root .* \./(usr(/.*)?)?$' "$work/contents" || fail "files outside /usr or not root's"
! grep -E '^d' "$work/contents" | grep -vE '^drwxr-xr-x ' || fail "directories that are not 0755"
root="$work/root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
check_layout "$root/usr" games
check_desktop_files "$root/usr"
for bin in "$root"/usr/games/*; do
  grep -q ', stripped' <<<"$(file -b "$bin")" || fail "$bin is not stripped"
done

# ---- lintian: no errors; the warnings left are listed (and explained in the README).
lintian --tag-display-limit 0 --info "$deb" >"$work/lintian.log" 2>&1 || true
if grep -q '^E:' "$work/lintian.log"; then
  cat "$work/lintian.log"
  fail "lintian reports errors"
fi
echo "lintian warnings left:"
grep -E '^[WI]:' "$work/lintian.log" | sed 's/^/  /' || echo "  none"

# ---- install into a throw-away root with its own dpkg database, run the game there, remove it.
# The root holds only this package, so dpkg is told to accept the dependencies; apt first checks
# that the host's packages satisfy them, as `apt install ./brindle_*.deb` would.
apt-get install -s "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt cannot install the package here"; }
grep -q ' 0 to remove' "$work/apt.log" && grep -q '^Inst brindle ' "$work/apt.log" ||
  fail "apt would not install brindle: $(cat "$work/apt.log")"

target="$work/target"
mkdir -p "$target/var/lib/dpkg/updates" "$target/var/lib/dpkg/info" "$target/home/player/.local/share/brindle"
touch "$target/var/lib/dpkg/status" "$target/var/lib/dpkg/available"
echo 'kept' >"$target/home/player/.local/share/brindle/prefs.sqlite3"
dpkg_root=(dpkg --root="$target" --force-not-root --force-depends --force-script-chrootless --log=/dev/null)
"${dpkg_root[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
[[ -x "$target/usr/games/brindle" ]] || fail "dpkg did not install /usr/games/brindle"
check_installed_game "$target/usr/games/brindle" "$target/usr/share/brindle" "$work/run"
"${dpkg_root[@]}" --purge brindle >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge failed"; }
left=$(find "$target" -path "$target/var" -prune -o -path "$target/home" -prune -o -type f -print -quit)
[[ -z "$left" ]] || fail "removing the package left: $left"
[[ "$(cat "$target/home/player/.local/share/brindle/prefs.sqlite3")" == kept ]] || fail "the player's data was touched"

echo "test-package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) passed in $((SECONDS - started)) s"
