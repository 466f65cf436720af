#!/usr/bin/env bash
# Builds the Release build and from it the Debian package
# build/vellamir_<version>_<arch>.deb (CMake's CPack, library dependencies
# from dpkg-shlibdeps). Install it with: sudo apt install ./build/vellamir_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
cd "$root/build"
cpack -G DEB >/dev/null
ls "$root"/build/vellamir_*.deb
