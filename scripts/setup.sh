#!/usr/bin/env bash
# Installs the Debian packages that REzo needs to build, run and test; quiet when all are there.
set -euo pipefail

packages=(
  cmake g++ make clang libclang-rt-14-dev
  qt6-base-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-ipafont-mincho fonts-ipafont-gothic fonts-noto-cjk
  xvfb xdotool x11-utils imagemagick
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
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" </dev/null
