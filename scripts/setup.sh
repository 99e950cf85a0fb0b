#!/usr/bin/env bash
# Installs the Debian packages that REzo needs; quiet when all are there.
# Usage: setup.sh run    what building and running the board needs (scripts/run.sh)
#        setup.sh test   that and the test tools (scripts/test.sh)
# Recommended packages are left out: nothing either set needs comes only as a recommendation.
set -euo pipefail

# The compiler and build tools, Qt, the icon renderer the build uses, and the board's fonts.
packages=(
  cmake g++ make qt6-base-dev librsvg2-bin
  fonts-ipafont-mincho fonts-ipafont-gothic fonts-noto-cjk
)
case ${1:-} in
  run) ;;
  test)
    # Fuzzing, formatting, GoogleTest and Google Benchmark, the X server and tools the
    # end-to-end test drives the board with, a headless Wayland compositor and Qt's Wayland
    # plugin for the window's Wayland test, and the package's tools and checks (groff for its
    # manual pages).
    packages+=(
      clang libclang-rt-14-dev clang-format libgtest-dev libbenchmark-dev
      xvfb xauth xdotool imagemagick weston qt6-wayland
      dpkg-dev file lintian appstream desktop-file-utils shared-mime-info groff-base
    )
    # Node.js and npm run the record cross-check; a machine that already has both, from
    # whatever source, keeps them (Debian's npm package conflicts with other builds of Node.js).
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
      packages+=(nodejs npm)
    fi
    ;;
  *)
    echo "usage: setup.sh run|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y -qq --no-install-recommends)
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: these packages are missing: ${missing[*]}" >&2
    echo "setup: sudo is not installed; run this as root, then try again:" >&2
    echo "  apt-get update && ${install[*]} ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}" "${missing[@]}" </dev/null
