#!/usr/bin/env bash
# Makes the Debian package from a finished build and checks it as a user meets it: lintian finds
# no error, the desktop entry and the AppStream file validate, the record types the entry opens
# are defined, the programs are in /usr/games (whatever folder the build was set up with), a
# Japanese font is a dependency, the desktop entry and the AppStream file speak Japanese too, the
# licence and the manual pages are in place, and the board unpacked from the package shows its
# window (and rezo-kifu answers --help).
# Usage: check.sh [BUILD_DIR]   (build by default). Needs dpkg-dev, file, lintian,
# desktop-file-utils, appstream, shared-mime-info, groff-base, Xvfb and xdotool.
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

depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "Depends lacks the Qt libraries"
# The board draws its pieces in Mincho: a Mincho face is the first choice.
[[ $depends == *"fonts-ipafont-mincho | fonts-noto-cjk"* ]] || fail "Depends lacks a Japanese font"
# Qt's own Japanese, for its dialogs and buttons in the Japanese window.
[[ $depends == *qt6-translations-l10n* ]] || fail "Depends lacks Qt's translations"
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
desktop=$root/usr/share/applications/rezo.desktop
desktop-file-validate "$desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "AppStream file"
grep -q '<project_license>MIT</project_license>' "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the AppStream file does not name the MIT licence"
grep -q '^License: Expat$' "$root"/usr/share/doc/rezo/copyright || fail "copyright: no MIT licence"
# A Japanese desktop names and describes the board in Japanese, in its menu and its software
# centre alike.
for key in 'Name\[ja\]=REzo' 'GenericName\[ja\]=将棋盤' 'Comment\[ja\]='; do
  grep -q "^$key" "$desktop" || fail "the desktop entry has no ${key//\\/}"
done
for tag in '<name xml:lang="ja">' '<summary xml:lang="ja">' '<p xml:lang="ja">'; do
  grep -qF "$tag" "$root"/usr/share/metainfo/*.metainfo.xml || fail "the AppStream file has no $tag"
done

# The manual pages carry the package's version, render without a warning under a UTF-8 locale,
# and the board's also under the C locale, as man formats them there.
version=$(dpkg-deb -f "$deb" Version)
for page in "$root"/usr/share/man/man*/*.gz; do
  name=$(basename "$page" .gz)
  zcat "$page" | head -n1 | grep -qF "\"REzo $version\"" || fail "$name does not say version $version"
  for device in utf8 ascii; do
    [[ $device == ascii && $name != rezo.6 ]] && continue
    warnings=$(zcat "$page" | preconv -e UTF-8 | groff -mandoc -T"$device" -ww -z 2>&1)
    [[ -z $warnings ]] || fail "$name under -T$device: $warnings"
  done
done
echo "package: licence, fonts and manual pages in place"

# The record types: the package's MIME file, read into a database of the unpacked tree alone,
# gives .kqv its own type, and every type the desktop entry opens is known there or system-wide.
mime_types=$(sed -n 's/^MimeType=//p' "$desktop")
[[ -n $mime_types ]] || fail "the desktop entry has no MimeType line"
[[ -f $root/usr/share/mime/packages/rezo.xml ]] || fail "the MIME file is not in the package"
update-mime-database "$root/usr/share/mime" >"$root.log" 2>&1 || { cat "$root.log"; fail "update-mime-database"; }
grep -qxF '50:application/x-kqv:*.kqv' "$root/usr/share/mime/globs2" ||
  fail ".kqv is not given application/x-kqv"
for type in ${mime_types//;/ }; do
  grep -qxF "$type" "$root/usr/share/mime/types" /usr/share/mime/types ||
    fail "the desktop entry opens $type, which no MIME file defines"
done
echo "package: the desktop entry opens ${mime_types%;}; .kqv is application/x-kqv"

# The desktop entry starts the packed program by name, found on the PATH.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root"/usr/share/applications/rezo.desktop)
# Debian keeps games in /usr/games, and nothing of the package goes to /usr/bin.
[[ ! -e $root/usr/bin ]] || fail "the package puts programs in /usr/bin: $(ls "$root/usr/bin")"
board=$root/usr/games/$exec_name
[[ -x $board ]] || fail "the desktop entry's Exec=$exec_name is not in /usr/games"
if readelf -S "$board" | grep -q '\.debug_info'; then fail "$exec_name is not stripped"; fi

XDG_DATA_DIRS="$root/usr/share:/usr/local/share:/usr/share" XDG_CONFIG_HOME="$root/config" \
  xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" "$here/show_window.sh" "$board"

kifu=$root/usr/games/rezo-kifu
[[ -x $kifu ]] || fail "rezo-kifu is not in /usr/games"
"$kifu" --help >/dev/null || fail "rezo-kifu --help"
echo "package: rezo-kifu --help answers"
echo "package: all checks passed"
