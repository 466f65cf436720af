#!/usr/bin/env bash
# The README's GNU parallel example, as written there but smaller: shards
# run in parallel, each to its own file, joined with merge; the result is
# the unsharded output byte for byte.
set -euo pipefail
bin="$(cd "$(dirname "$1")" && pwd)"
export PATH="$bin:$PATH"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

parallel --will-cite vellamir-batch --seed 7 --runs 20 --vary probab=30,60 --steps 50 --shard {}/8 \
  --output part-{}.csv ::: 0 1 2 3 4 5 6 7
vellamir-batch merge --output all.csv part-*.csv
vellamir-batch --seed 7 --runs 20 --vary probab=30,60 --steps 50 >whole.csv
cmp -s all.csv whole.csv || { echo "GNU parallel test: the merge differs from the unsharded output" >&2; exit 1; }
echo "GNU parallel test: passed"
