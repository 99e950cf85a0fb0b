#!/usr/bin/env bash
# Installs the Debian packages that REzo needs; quiet when all are there. apt's and dpkg's
# output goes to build/logs/setup.log; the terminal gets one line per step.
# Usage: setup.sh run      what building and running the board needs (scripts/run.sh)
#        setup.sh package  what building the Debian package needs (scripts/package.sh)
#        setup.sh test     all of these and the test tools (scripts/test.sh)
# Recommended packages are left out: nothing any set needs comes only as a recommendation.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh

# The compiler and build tools, Qt and its catalogue tools (lrelease, lupdate), and the icon
# renderer the build uses.
build=(cmake g++ make qt6-base-dev qt6-l10n-tools librsvg2-bin)
# The board's fonts and Qt's own Japanese for its dialogs; the package depends on them instead.
fonts=(fonts-ipafont-mincho fonts-ipafont-gothic fonts-noto-cjk qt6-translations-l10n)
# cpack's Debian generator reads the programs' libraries with these.
deb=(dpkg-dev file)
case ${1:-} in
  run) packages=("${build[@]}" "${fonts[@]}") ;;
  package) packages=("${build[@]}" "${deb[@]}") ;;
  test)
    # git lists the sources for the format check; fuzzing, formatting, GoogleTest and Google
    # Benchmark, the X server and tools the end-to-end test drives the board with, a headless
    # Wayland compositor and Qt's Wayland plugin for the window's Wayland test, the desktop's
    # accessibility bus and its Python bindings for what a screen reader finds, and the
    # package's checks (groff for its manual pages).
    packages=(
      "${build[@]}" "${fonts[@]}" "${deb[@]}" git
      clang libclang-rt-14-dev clang-format libgtest-dev libbenchmark-dev
      xvfb xauth xdotool imagemagick weston qt6-wayland
      dbus-daemon at-spi2-core python3-pyatspi
      lintian appstream desktop-file-utils shared-mime-info groff-base
    )
    # Node.js and npm run the record cross-check; a machine that already has both, from
    # whatever source, keeps them (Debian's npm package conflicts with other builds of Node.js).
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
      packages+=(nodejs npm)
    fi
    ;;
  *)
    echo "usage: setup.sh run|package|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

install=(apt-get install -y --no-install-recommends)
as_root_ready "apt-get update && ${install[*]} ${missing[*]}"
log=$logs/setup.log
rm -f "$log"
echo "setup: ${#missing[@]} packages to install: ${missing[*]}"
step "$log" "setup: reading the package lists (log: $log)" as_root apt-get update
step "$log" "setup: installing them and what they need" \
  as_root env DEBIAN_FRONTEND=noninteractive "${install[@]}" "${missing[@]}"
grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$log" | sed 's/^/setup: /' || true
