#!/usr/bin/env bash
# Submits a vellamir-batch experiment to Slurm as an array job of N shards,
# and a merge job that runs once every shard has succeeded. Prints the job
# ids. Usage:
#   submit.sh N OUTDIR RESULT.csv OPTIONS...
# for example
#   submit.sh 8 runs/ result.csv --seed 7 --runs 1000 --vary probab=30,60 --summary
# OUTDIR and RESULT should be on a file system that every node sees.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
shards="$1"
outdir="$2"
result="$3"
shift 3
mkdir -p "$outdir"
array="$(sbatch --parsable --array="0-$((shards - 1))" --output="$outdir/shard-%a.log" \
  "$here/shard.sbatch" "$shards" "$outdir" "$@")"
merge="$(sbatch --parsable --dependency="afterok:$array" --output="$outdir/merge.log" \
  "$here/merge.sbatch" "$outdir" "$result")"
echo "shards: job $array"
echo "merge: job $merge"
