#!/usr/bin/env bash
# Installs what is missing and builds into build/. With "desktop" (the
# default) only the desktop program; with "all" everything: both programs,
# the tests and the benchmarks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/stages.sh"
build="$root/build"
what="${1:-desktop}"

case "$what" in
  desktop)
    "$root/scripts/install-deps.sh" desktop
    # A first configuration leaves out the tests and benchmarks, whose
    # libraries the desktop program does not need; a tree that has them
    # keeps them.
    [[ -f "$build/CMakeCache.txt" ]] ||
      stage "configuring" configure cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DVELLAMIR_BUILD_TESTS=OFF -DVELLAMIR_BUILD_BENCHMARKS=OFF
    stage "building the desktop program" build cmake --build "$build" --parallel "$(nproc)" --target vellamir
    ;;
  all)
    "$root/scripts/install-deps.sh" test
    if ! grep -qx 'VELLAMIR_BUILD_TESTS:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null ||
      ! grep -qx 'VELLAMIR_BUILD_BENCHMARKS:BOOL=ON' "$build/CMakeCache.txt"; then
      stage "configuring" configure cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DVELLAMIR_BUILD_TESTS=ON -DVELLAMIR_BUILD_BENCHMARKS=ON
    fi
    stage "building everything" build cmake --build "$build" --parallel "$(nproc)"
    ;;
  *)
    echo "build.sh: build 'desktop' or 'all'" >&2
    exit 2
    ;;
esac
