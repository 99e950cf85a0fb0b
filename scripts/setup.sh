#!/usr/bin/env bash
# Installs the Debian packages that REzo needs to build, run and test; quiet when all are there.
set -euo pipefail

packages=(
  cmake g++ make clang libclang-rt-14-dev clang-format
  qt6-base-dev libgtest-dev libbenchmark-dev librsvg2-bin
  fonts-ipafont-mincho fonts-ipafont-gothic fonts-noto-cjk
  xvfb xauth xdotool imagemagick
  dpkg-dev file lintian appstream desktop-file-utils
)
# Node.js and npm run the record cross-check; a machine that already has both, from whatever
# source, keeps them (Debian's npm package conflicts with other builds of Node.js).
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: these packages are missing: ${missing[*]}" >&2
    echo "setup: sudo is not installed; run this as root, then try again:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" </dev/null
