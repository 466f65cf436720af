#!/usr/bin/env bash
# Runs two builds of vellamir-batch (for example x86-64 and arm64, or two
# compilers) on the same single runs, experiments and snapshots, and requires
# byte-identical output. Usage:
#   compare_outputs.sh [--threads] [--windows] REFERENCE_BATCH -- OTHER_COMMAND...
# where OTHER_COMMAND is the other binary, behind an emulator if it needs one.
# Experiments run with --jobs 1, so that no thread is started; --threads adds
# experiments with --jobs 2. --windows adds what only Windows could get
# wrong: a path written with backslashes.
set -euo pipefail
threads=false
windows=false
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --threads) threads=true ;;
    --windows) windows=true ;;
  esac
  shift
done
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
  elif [[ " $options " == *" --summary "* ]]; then
    # A summary's plot too: its text is drawn by our own rasteriser.
    "$reference" "${args[@]}" --plot "$work/reference-plot.png" >"$work/reference.csv"
    "${other[@]}" "${args[@]}" --plot "$work/other-plot.png" >"$work/other.csv"
    if ! cmp -s "$work/reference-plot.png" "$work/other-plot.png"; then
      echo "plots differ: $options" >&2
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
same() {  # what file1 file2
  if ! cmp -s "$2" "$3"; then
    echo "$1 differs" >&2
    exit 1
  fi
  count=$((count + 1))
}

if $threads; then
  for summary in "" --summary; do
    options=(--seed 3 --runs 5 --vary probab=20,45,80 --vary aging=off,on --steps 60 $summary)
    "$reference" "${options[@]}" --jobs 1 >"$work/reference.csv"
    "${other[@]}" "${options[@]}" --jobs 2 >"$work/other.csv"
    same "an experiment with --jobs 2 ${summary}" "$work/reference.csv" "$work/other.csv"
  done
fi

# Measures of form: a single run, and a two-input summary with its plot of a
# measure and its heat map, whose values and texts are all arithmetic.
"$reference" --seed 9 --probab 60 --aging --death 7 --lattice 41x29 --steps 90 --measure all >"$work/reference.csv"
"${other[@]}" --seed 9 --probab 60 --aging --death 7 --lattice 41x29 --steps 90 --measure all >"$work/other.csv"
same "a single run's measures" "$work/reference.csv" "$work/other.csv"
options=(--seed 1 --runs 4 --vary probab=20,40,60,80 --vary statprob=30,50,70 --steps 60 --lattice 45x45 --jobs 1
  --measure all --summary --plot-measure like_share --heatmap-measure domains2)
"$reference" "${options[@]}" --plot "$work/reference-plot.png" --heatmap "$work/reference-heat.png" >"$work/reference.csv"
"${other[@]}" "${options[@]}" --plot "$work/other-plot.png" --heatmap "$work/other-heat.png" >"$work/other.csv"
same "a summary of measures" "$work/reference.csv" "$work/other.csv"
same "a plot of a measure" "$work/reference-plot.png" "$work/other-plot.png"
same "a heat map" "$work/reference-heat.png" "$work/other-heat.png"

# --output onto an existing file replaces it whole.
"$reference" --seed 8 --probab 60 --aging >"$work/reference.csv"
echo "an earlier file" >"$work/existing.csv"
"${other[@]}" --seed 8 --probab 60 --aging --output "$work/existing.csv"
same "--output onto an existing file" "$work/reference.csv" "$work/existing.csv"
"${other[@]}" --seed 8 --probab 60 --aging --output "$work/existing.csv"
same "--output onto its own earlier output" "$work/reference.csv" "$work/existing.csv"

# File names with characters beyond ASCII, for the CSV and the snapshot.
"$reference" --seed 12 --snapshot "$work/reference.png" >"$work/reference.csv"
"${other[@]}" --seed 12 --snapshot "$work/Zählung-ß-é.png" --output "$work/Zählung-ß-é.csv"
same "a CSV under a name beyond ASCII" "$work/reference.csv" "$work/Zählung-ß-é.csv"
same "a snapshot under a name beyond ASCII" "$work/reference.png" "$work/Zählung-ß-é.png"

if $windows; then
  windowsPath="$(winepath -w "$work")"
  "${other[@]}" --seed 12 --output "$windowsPath\\back.csv"
  same "a CSV under a path with backslashes" "$work/reference.csv" "$work/back.csv"
  # The long form of a path, whose names Windows takes as they are.
  "${other[@]}" --seed 12 --output "\\\\?\\$windowsPath\\long-form.csv"
  same "a CSV under a \\\\?\\ path" "$work/reference.csv" "$work/long-form.csv"
  # A name relative to drive C's current folder (its root under Wine): the
  # file and its temporary go there, not to the current folder.
  drive_c="${WINEPREFIX:?}/drive_c"
  rm -f "$drive_c/vellamir-relative.csv"
  "${other[@]}" --seed 12 --output "C:vellamir-relative.csv"
  same "a CSV under a drive-relative name" "$work/reference.csv" "$drive_c/vellamir-relative.csv"
  rm -f "$drive_c/vellamir-relative.csv"
  [[ -z "$(find "$drive_c" -maxdepth 1 -name '.vellamir*')" ]] || { echo "a temporary was left on C:" >&2; exit 1; }
  # A read-only file is not replaced, as a shell's redirection would not
  # write it: refused with the system's reason, the file as it was.
  echo "an earlier file" >"$work/read-only.csv"
  chmod 0444 "$work/read-only.csv"
  echo "an earlier file" >"$work/expected-read-only.csv"
  if "${other[@]}" --seed 12 --output "$windowsPath\\read-only.csv" 2>/dev/null; then
    echo "a read-only file was replaced" >&2
    exit 1
  fi
  same "a read-only file left as it was" "$work/expected-read-only.csv" "$work/read-only.csv"
  # Windows would drop a dot or a space at the end of a name: refused
  # before anything is written.
  for name in "trailing-dot.csv." "trailing-space.csv "; do
    if "${other[@]}" --seed 12 --output "$windowsPath\\$name" 2>"$work/error.txt"; then
      echo "the name '$name' was taken" >&2
      exit 1
    fi
    grep -q "Windows drops a dot or a space" "$work/error.txt" || { cat "$work/error.txt" >&2; exit 1; }
    [[ -z "$(find "$work" -name 'trailing*')" ]] || { echo "'$name' left a file" >&2; exit 1; }
    count=$((count + 1))
  done
  [[ -z "$(find "$work" -name '.*' -newer "$work/reference.csv")" ]] || { echo "a temporary file was left" >&2; exit 1; }
fi

echo "$count cases give byte-identical output"
