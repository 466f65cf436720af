#!/usr/bin/env bash
# Runs a batch run and a short offscreen window run under valgrind memcheck:
# any invalid access, use of undefined values or definite leak fails it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" reliability
"$root/scripts/build.sh" all
memcheck=(valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite
  --show-leak-kinds=definite --suppressions="$root/tests/sanitizers/valgrind.supp" --quiet)

echo "valgrind: batch run" >&2
"${memcheck[@]}" "$root/build/src/batch/vellamir-batch" --seed 7 --probab 60 --aging --random-cells \
  --steps 120 --snapshot "$(mktemp -d)/snapshot.png" >/dev/null

echo "valgrind: batch summary with its plot" >&2
"${memcheck[@]}" "$root/build/src/batch/vellamir-batch" --seed 7 --runs 2 --vary probab=40,70 --steps 40 --summary \
  --jobs 1 --plot "$(mktemp -d)/plot.png" >/dev/null

echo "valgrind: offscreen window run" >&2
QT_QPA_PLATFORM=offscreen "${memcheck[@]}" "$root/build/tests/app/vellamir_form_test" \
  startsWithTheCentreSeedAndARunningTimer newSetupMidRunStartsAfresh badFieldInSetupIsReportedAndChangesNothing \
  >/dev/null
echo "valgrind: no errors" >&2
