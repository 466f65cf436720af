#!/usr/bin/env bash
# Builds the core, the batch runner and the desktop program with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# the whole test suite there. Any sanitizer finding fails its test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
source "$root/scripts/lib/stages.sh"
"$root/scripts/install-deps.sh" test
stage "configuring the sanitizer build" configure-asan cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELLAMIR_SANITIZE=ON -DVELLAMIR_BUILD_BENCHMARKS=OFF
stage "building with sanitizers" build-asan cmake --build "$build" --parallel "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure --no-label-summary --parallel "$(nproc)"
