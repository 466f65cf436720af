#!/usr/bin/env bash
# Installs what is missing and builds. With "desktop" (the default) only the
# desktop program, into build/; with "web" the browser edition, into
# build-web/ (its site/ folder is what a web server publishes); with "all"
# everything: both programs, the tests and the benchmarks in build/, and the
# browser edition.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/stages.sh"
build="$root/build"
web_build="$root/build-web"
what="${1:-desktop}"

build_web() {
  "$root/scripts/install-deps.sh" web
  # emscripten's linker runs under node and looks for acorn among Debian's
  # node modules.
  export NODE_PATH=/usr/share/nodejs
  [[ -f "$web_build/CMakeCache.txt" ]] ||
    stage "configuring the browser edition" configure-web emcmake cmake -S "$root" -B "$web_build" \
      -DCMAKE_BUILD_TYPE=Release -DVELLAMIR_BUILD_DESKTOP=OFF -DVELLAMIR_BUILD_TESTS=OFF \
      -DVELLAMIR_BUILD_BENCHMARKS=OFF
  stage "building the browser edition" build-web cmake --build "$web_build" --parallel "$(nproc)"
}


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
  web)
    build_web
    ;;
  all)
    "$root/scripts/install-deps.sh" test web-test
    if ! grep -qx 'VELLAMIR_BUILD_TESTS:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null ||
      ! grep -qx 'VELLAMIR_BUILD_BENCHMARKS:BOOL=ON' "$build/CMakeCache.txt" ||
      ! grep -q '^VELLAMIR_WEB_SITE:PATH=.' "$build/CMakeCache.txt"; then
      stage "configuring" configure cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DVELLAMIR_BUILD_TESTS=ON -DVELLAMIR_BUILD_BENCHMARKS=ON -DVELLAMIR_WEB_SITE="$web_build/site"
    fi
    stage "building everything" build cmake --build "$build" --parallel "$(nproc)"
    build_web
    ;;
  *)
    echo "build.sh: build 'desktop', 'web' or 'all'" >&2
    exit 2
    ;;
esac
