#!/usr/bin/env bash
# Time and peak memory of `vellamir-batch merge` on the 8 shards of an
# experiment of R runs x 300 steps (R = 250 and 1000, per-run rows and
# summary partial sums), to show that the merge streams: its memory stays
# flat in the number of runs. Usage: bench/merge_bench.sh [BATCH_BINARY]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
batch="${1:-$root/build/src/batch/vellamir-batch}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

measure() {  # command... -> "seconds peak_rss_kB" of the command
  python3 - "$@" <<'PY'
import resource, subprocess, sys, time
start = time.perf_counter()
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)
elapsed = time.perf_counter() - start
print(f"{elapsed:.3f} s, peak {resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss} kB")
PY
}

for runs in 250 1000; do
  for kind in rows summary; do
    options=(--seed 1 --runs "$runs" --steps 300 --probab 60)
    [[ $kind == summary ]] && options+=(--summary)
    rm -f "$work"/part-*
    for shard in 0 1 2 3 4 5 6 7; do
      "$batch" "${options[@]}" --shard "$shard/8" --output "$work/part-$shard.csv"
    done
    echo "merge of 8 shards, $runs runs x 300 steps, $kind: $(measure "$batch" merge --output "$work/all.csv" "$work"/part-?.csv)"
  done
done
