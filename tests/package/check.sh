#!/usr/bin/env bash
# Makes the Debian package from a finished build and checks it as a user meets it: lintian finds
# no error, the desktop entry and the AppStream file validate, and the board unpacked from the
# package shows its window (and rezo-kifu, when packed, answers --help).
# Usage: check.sh [BUILD_DIR]   (build by default). Needs dpkg-dev, lintian, desktop-file-utils,
# appstream, Xvfb and xdotool.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)

fail() { echo "package: FAIL: $*" >&2; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root" "$root.log"' EXIT
rm -f "$build"/rezo_*.deb
(cd "$build" && cpack -G DEB) >"$root.log" 2>&1 || { cat "$root.log"; fail "cpack"; }
debs=("$build"/rezo_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || fail "cpack made no rezo_*.deb"
echo "package: $(basename "$deb")"

dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "Depends lacks the Qt libraries"
# Lintian's warnings are shown; an error fails.
lintian=0
lintian --fail-on error "$deb" >"$root.log" 2>&1 || lintian=$?
grep -v 'root privileges' "$root.log" || true
[[ $lintian -eq 0 ]] || fail "lintian reports errors"
echo "package: lintian reports no error"

dpkg-deb -x "$deb" "$root"
for f in usr/share/doc/rezo/copyright usr/share/doc/rezo/changelog.gz usr/share/man/man6/rezo.6.gz \
  usr/share/icons/hicolor/scalable/apps/rezo.svg usr/share/icons/hicolor/48x48/apps/rezo.png; do
  [[ -f $root/$f ]] || fail "$f is not in the package"
done
desktop-file-validate "$root"/usr/share/applications/rezo.desktop || fail "desktop entry"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "AppStream file"

# The desktop entry starts the packed program by name, found on the PATH.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root"/usr/share/applications/rezo.desktop)
board=
for dir in usr/games usr/bin; do
  [[ -x $root/$dir/$exec_name ]] && board=$root/$dir/$exec_name
done
[[ -n $board ]] || fail "the desktop entry's Exec=$exec_name is not in the package"
if readelf -S "$board" | grep -q '\.debug_info'; then fail "$exec_name is not stripped"; fi

XDG_DATA_DIRS="$root/usr/share:/usr/local/share:/usr/share" \
  xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" "$here/show_window.sh" "$board"

for dir in usr/bin usr/games; do
  kifu=$root/$dir/rezo-kifu
  if [[ -x $kifu ]]; then
    "$kifu" --help >/dev/null || fail "rezo-kifu --help"
    echo "package: rezo-kifu --help answers"
  fi
done
echo "package: all checks passed"
