#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time (default 30
# seconds; the first argument sets it). Any finding fails the script and
# leaves the crashing input in build-fuzz/findings/. New inputs are kept in
# build-fuzz/corpus/, so that longer runs build on earlier ones; the seed
# corpora under fuzz/corpus/ are only read.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$root/build-fuzz"
source "$root/scripts/lib/stages.sh"
"$root/scripts/install-deps.sh" reliability
CXX=clang++ stage "configuring the fuzz build" configure-fuzz cmake -S "$root" -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLAMIR_BUILD_FUZZERS=ON -DVELLAMIR_SANITIZE=ON -DVELLAMIR_BUILD_DESKTOP=OFF \
  -DVELLAMIR_BUILD_TESTS=OFF -DVELLAMIR_BUILD_BENCHMARKS=OFF
stage "building the fuzz targets" build-fuzz cmake --build "$build" --parallel "$(nproc)" \
  --target int_conversion_fuzz model_steps_fuzz extended_fuzz batch_options_fuzz merge_fuzz

mkdir -p "$build/findings"
for target in int_conversion model_steps extended batch_options merge; do
  mkdir -p "$build/corpus/$target"
  echo "fuzzing $target for ${seconds}s" >&2
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/findings/${target}-" "$build/corpus/$target" "$root/fuzz/corpus/$target" \
    2>"$build/$target.log" || {
    tail -n 40 "$build/$target.log" >&2
    echo "fuzz: $target found a fault; the input is in $build/findings/" >&2
    exit 1
  }
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$target.log" | sed "s/^/$target: /" >&2
done
