#!/usr/bin/env bash
# Builds the Release build and from it the Debian package
# build/vellamir_<version>_<arch>.deb (CMake's CPack, library dependencies
# from dpkg-shlibdeps). Install it with: sudo apt install ./build/vellamir_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/stages.sh"
"$root/scripts/install-deps.sh" package
"$root/scripts/build.sh" all
# Configured again, so that the build finds the packaging tools just installed.
stage "configuring" configure cmake "$root/build"
stage "building" build cmake --build "$root/build" --parallel "$(nproc)"
cd "$root/build"
stage "packaging" cpack cpack -G DEB
ls "$root"/build/vellamir_*.deb
