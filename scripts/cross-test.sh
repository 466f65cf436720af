#!/usr/bin/env bash
# Builds the core, the batch runner and their tests in another configuration,
# runs the tests there, and requires the batch runner's output (single runs,
# snapshots, experiments and summaries) to be byte-identical to the main
# build's. The first argument names the configuration:
#   aarch64         64-bit ARM with Debian's cross compiler, tests under
#                   qemu-aarch64 (build-aarch64/)
#   s390x           IBM Z, a big-endian processor, with Debian's cross
#                   compiler, tests under qemu-s390x (build-s390x/)
#   long-double-64  g++ on x86-64 with a 64-bit long double, the type's
#                   layout with MSVC and on Apple silicon (build-ld64/)
#   clang           clang instead of g++ (build-clang/)
#   windows         64-bit Windows with Debian's MinGW-w64, linked statically,
#                   GoogleTest built from Debian's sources, tests under Wine
#                   with a throwaway prefix in the build folder (build-windows/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
variant="${1:?usage: cross-test.sh aarch64|s390x|long-double-64|clang|windows}"
source "$root/scripts/lib/stages.sh"

configure=(-DCMAKE_BUILD_TYPE=Release -DVELLAMIR_BUILD_DESKTOP=OFF -DVELLAMIR_BUILD_BENCHMARKS=OFF)
emulator=()
exclude=()
compare=()
case "$variant" in
  aarch64)
    "$root/scripts/install-deps.sh" aarch64
    build="$root/build-aarch64"
    configure+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake")
    emulator=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
    # qemu-user hangs when an emulated program starts a thread: leave out the
    # tests that start worker threads (label "threads"). The experiments are
    # compared below, run on one thread.
    exclude=(-LE threads)
    ;;
  s390x)
    "$root/scripts/install-deps.sh" s390x
    build="$root/build-s390x"
    configure+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/s390x-linux-gnu.cmake")
    emulator=(qemu-s390x -L /usr/s390x-linux-gnu)
    exclude=(-LE threads)  # as under qemu-aarch64
    ;;
  long-double-64)
    "$root/scripts/install-deps.sh" test
    build="$root/build-ld64"
    configure+=(-DCMAKE_CXX_COMPILER=g++ -DCMAKE_CXX_FLAGS=-mlong-double-64)
    ;;
  windows)
    "$root/scripts/install-deps.sh" windows
    build="$root/build-windows"
    configure+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/x86_64-w64-mingw32.cmake"
      -DVELLAMIR_GTEST_SOURCE=/usr/src/googletest)
    emulator=("$root/scripts/lib/under_wine.sh")
    export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
    mkdir -p "$WINEPREFIX"
    # One wineserver for the whole run, kept alive between programs: a new
    # process that meets a server shutting down after its last client fails
    # before it starts. It is stopped by its process id at the end.
    wineserver --foreground --persistent &
    wineserver_pid=$!
    trap 'kill "$wineserver_pid" 2>/dev/null || true; wait "$wineserver_pid" 2>/dev/null || true' EXIT
    [[ -f "$WINEPREFIX/system.reg" ]] || stage "making a Wine prefix" wineboot wineboot --init
    compare=(--threads --windows)
    ;;
  clang)
    "$root/scripts/install-deps.sh" reliability
    build="$root/build-clang"
    configure+=(-DCMAKE_CXX_COMPILER=clang++)
    ;;
  *)
    echo "cross-test.sh: unknown configuration '$variant'" >&2
    exit 2
    ;;
esac

"$root/scripts/build.sh" all
stage "configuring the $variant build" "configure-$variant" cmake -S "$root" -B "$build" "${configure[@]}"
stage "building for $variant" "build-$variant" cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --no-label-summary --parallel "$(nproc)" "${exclude[@]}"
"$root/tests/portable/compare_outputs.sh" "${compare[@]}" "$root/build/src/batch/vellamir-batch" -- \
  "${emulator[@]}" "$build/src/batch/vellamir-batch$([[ $variant == windows ]] && echo .exe)"
