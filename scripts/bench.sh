#!/usr/bin/env bash
# Builds Vellamir and runs the benchmarks; arguments go to Google Benchmark.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" all
"$root/build/bench/vellamir_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
