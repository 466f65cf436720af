#!/usr/bin/env bash
# Runs two builds of vellamir-batch (for example x86-64 and arm64, or two
# compilers) on the same single runs, experiments and snapshots, and requires
# byte-identical output. Usage:
#   compare_outputs.sh REFERENCE_BATCH -- OTHER_COMMAND...
# where OTHER_COMMAND is the other binary, behind an emulator if it needs one.
# Experiments run with --jobs 1, so that no thread is started.
set -euo pipefail
reference="$1"
shift
[[ "${1:-}" == "--" ]] && shift
other=("$@")
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cases=(
  "--seed 42"
  "--seed 2026 --probab 60"
  "--seed 9 --probab 60 --aging --random-cells --steps 320"
  "--seed 18446744073709551615 --probab -50 --statprob 150 --death 5 --aging --random-cells --lattice 31x17"
  "--seed 5 --probab 1 --steps 400 --lattice 40x40"
  "--seed 77 --probab 99 --statprob -20 --death 0 --aging --steps 120"
  "--seed 3 --probab 37 --runs 4 --vary probab=20,45,80 --steps 60 --jobs 1"
  "--seed 3 --probab 37 --runs 5 --vary probab=20,45,80 --vary aging=off,on --steps 60 --summary --jobs 1"
  "--seed 11 --probab 55 --runs 6 --steps 80 --summary --jobs 1 --lattice 51x51"
)
count=0
for options in "${cases[@]}"; do
  read -r -a args <<<"$options"
  snapshot=true
  [[ " $options " == *" --runs "* ]] && snapshot=false
  if $snapshot; then
    "$reference" "${args[@]}" --snapshot "$work/reference.png" >"$work/reference.csv"
    "${other[@]}" "${args[@]}" --snapshot "$work/other.png" >"$work/other.csv"
    if ! cmp -s "$work/reference.png" "$work/other.png"; then
      echo "snapshots differ: $options" >&2
      exit 1
    fi
  else
    "$reference" "${args[@]}" >"$work/reference.csv"
    "${other[@]}" "${args[@]}" >"$work/other.csv"
  fi
  if ! cmp -s "$work/reference.csv" "$work/other.csv"; then
    echo "outputs differ: $options" >&2
    diff "$work/reference.csv" "$work/other.csv" | head -n 10 >&2
    exit 1
  fi
  count=$((count + 1))
done

# Shards of an experiment, each of them and their merge run by the other
# build, give the reference's unsharded output.
for summary in "" --summary; do
  options=(--seed 23 --runs 3 --vary probab=35,70 --steps 50 --jobs 1 $summary)
  "$reference" "${options[@]}" >"$work/reference.csv"
  for shard in 0 1 2; do
    "${other[@]}" "${options[@]}" --shard "$shard/3" --output "$work/part-$shard.csv"
  done
  "${other[@]}" merge "$work"/part-*.csv >"$work/other.csv"
  if ! cmp -s "$work/reference.csv" "$work/other.csv"; then
    echo "merged shards differ: ${options[*]}" >&2
    exit 1
  fi
  count=$((count + 1))
done
echo "$count cases give byte-identical output"
