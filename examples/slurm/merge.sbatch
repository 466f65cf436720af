#!/usr/bin/env bash
#SBATCH --job-name=vellamir-merge
# Joins the shards in OUTDIR into RESULT, exactly the unsharded experiment's
# output; refuses (and fails the job) if a shard is missing, twice there,
# truncated or from another experiment.
#   sbatch --dependency=afterok:ARRAY_JOB merge.sbatch OUTDIR RESULT
set -euo pipefail
outdir="$1"
result="$2"
exec "${VELLAMIR_BATCH:-vellamir-batch}" merge --output "$result" "$outdir"/part-*.csv
