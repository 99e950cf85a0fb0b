#!/usr/bin/env bash
# Makes the Debian package: installs what the build needs, builds the programs in build/ without
# the tests and benchmarks, and makes build/rezo_VERSION_ARCH.deb; with --install, installs it
# too (apt fetches what it depends on). As root, or as a user with sudo. One line per step; the
# output is kept in build/logs/package.log.
# Usage: package.sh [--install]
set -euo pipefail
cd "$(dirname "$0")/.."
install=0
case ${1:-} in
  "") ;;
  --install) install=1 ;;
  *)
    echo "usage: package.sh [--install]" >&2
    exit 2
    ;;
esac
scripts/setup.sh package
source scripts/steps.sh
log=$logs/package.log
rm -f "$log"

step "$log" "package: setting up the build in build/ (log: $log)" \
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DREZO_TESTS=OFF -DREZO_BENCH=OFF
step "$log" "package: building" cmake --build build -j"$(nproc)"
rm -f build/rezo_*.deb
make_deb() { (cd build && cpack -G DEB); }
step "$log" "package: making the package" make_deb
debs=(build/rezo_*.deb)
[[ -f ${debs[0]} ]] || { echo "package: cpack made no build/rezo_*.deb; see $log" >&2; exit 1; }
echo "package: ${debs[0]}"
[[ $install -eq 1 ]] || exit 0

as_root_ready "apt-get update && apt-get install --reinstall ./${debs[0]}"
step "$log" "package: reading the package lists" as_root apt-get update
# --reinstall: a package of the same version already installed is replaced by this build.
step "$log" "package: installing it and what it depends on" \
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --reinstall "./${debs[0]}"
sudo=sudo
[[ $(id -u) -ne 0 ]] || sudo=
echo "package: installed: /usr/games/rezo, in the desktop's Games menu;" \
  "'${sudo:+sudo }apt remove rezo' takes it away"
