#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test. A
# test that cannot run here (the Slurm test without root or Slurm, the
# package test without its tools) is skipped, and says why at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" all
status=0
ctest --test-dir "$root/build" --output-on-failure --no-label-summary --parallel "$(nproc)" "$@" || status=$?
grep -h '^skipped: ' "$root/build/Testing/Temporary/LastTest.log" 2>/dev/null | sort -u | sed 's/^/vellamir: /' >&2 ||
  true
exit "$status"
