#!/usr/bin/env bash
#SBATCH --job-name=vellamir-shard
#SBATCH --cpus-per-task=1
# One shard of a vellamir-batch experiment per array task: task I of an
# array over 0 .. N-1 runs shard I/N and writes OUTDIR/part-I.csv (and its
# record), under a temporary name until complete. submit.sh submits it;
# to rerun a failed task alone:
#   sbatch --array=I shard.sbatch N OUTDIR OPTIONS...
# The options are vellamir-batch's (an experiment: --runs, --vary, --summary).
# VELLAMIR_BATCH names the program when it is not on the PATH.
set -euo pipefail
shards="$1"
outdir="$2"
shift 2
index="${SLURM_ARRAY_TASK_ID:?submit this script as an array job}"
exec "${VELLAMIR_BATCH:-vellamir-batch}" "$@" --shard "$index/$shards" --output "$outdir/part-$index.csv"
