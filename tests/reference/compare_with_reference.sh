#!/usr/bin/env bash
# Runs vellamir-batch and the independent reference implementation on a few
# small lattices and settings, and requires byte-identical CSV, without and
# with every measure of form. The arguments are the batch runner's command
# (an emulator may stand first).
set -euo pipefail
batch=("$@")
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# seed steps probab statprob death random aging cols rows
cases=(
  "3 40 60 60 30 0 0 21 17"
  "9 60 35 50 12 1 1 23 19"
  "18446744073709551615 30 -50 150 5 1 1 9 11"
  "42 25 1 -20 -1 0 1 8 8"
  "7 35 100 60 30 1 0 31 5"
)
for case in "${cases[@]}"; do
  read -r seed steps probab statprob death random aging cols rows <<<"$case"
  options=(--seed "$seed" --steps "$steps" --probab "$probab" --statprob "$statprob" --death "$death"
    --lattice "${cols}x${rows}")
  [[ "$random" == 1 ]] && options+=(--random-cells)
  [[ "$aging" == 1 ]] && options+=(--aging)
  for measures in 0 1; do
    extra=()
    [[ "$measures" == 1 ]] && extra=(--measure all)
    "${batch[@]}" "${options[@]}" "${extra[@]}" >"$work/batch.csv"
    /usr/bin/python3 "$here/growth_reference.py" $case "$measures" >"$work/reference.csv"
    if ! cmp -s "$work/batch.csv" "$work/reference.csv"; then
      echo "differs from the reference: $case (measures: $measures)" >&2
      diff "$work/batch.csv" "$work/reference.csv" | head -n 10 >&2
      exit 1
    fi
  done
done
echo "${#cases[@]} cases match the reference, without and with every measure"

# A summary's exact sums, means and deviations, counts and measures alike,
# against Python's integers over the per-run rows.
experiment=(--seed 4 --runs 7 --steps 30 --vary probab=40,90 --aging --death 9 --measure all --lattice 33x27)
"${batch[@]}" "${experiment[@]}" >"$work/runs.csv"
"${batch[@]}" "${experiment[@]}" --summary >"$work/summary.csv"
/usr/bin/python3 "$here/summary_of_runs.py" <"$work/runs.csv" >"$work/summary_reference.csv"
if ! cmp -s "$work/summary.csv" "$work/summary_reference.csv"; then
  echo "the summary differs from the one of its runs' rows" >&2
  diff "$work/summary.csv" "$work/summary_reference.csv" | head -n 10 >&2
  exit 1
fi
echo "the summary matches the one computed from its runs' rows"
