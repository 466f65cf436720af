#!/usr/bin/env bash
# A shard killed outright in the middle of its run leaves nothing under its
# output name (nor a record); rerunning just that shard completes the set,
# and the merge gives the unsharded output byte for byte.
set -euo pipefail
batch="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "killed shard test: $*" >&2; exit 1; }

options=(--seed 19 --runs 24 --steps 300 --probab 60 --aging --lattice 401x401 --summary --jobs 1)
"$batch" "${options[@]}" --shard 0/2 --output "$work/part-0.csv"
# The shard killed is one of far more runs than any machine finishes in a
# while (hundreds of times the shard above), killed once it has started
# writing: mid-run however fast or slow the machine is.
"$batch" "${options[@]}" --runs 2400 --shard 1/2 --output "$work/part-1.csv" &
shard_pid=$!
until compgen -G "$work/.vellamir.*" >/dev/null; do
  kill -0 "$shard_pid" 2>/dev/null || fail "the shard ended before it could be killed"
  sleep 0.05
done
kill -KILL "$shard_pid"
status=0
wait "$shard_pid" || status=$?
[[ $status -eq 137 ]] || fail "the shard was not killed mid-run (status $status)"
[[ ! -e "$work/part-1.csv" ]] || fail "a killed shard left a file under its output name"
[[ ! -e "$work/part-1.csv.shard.json" ]] || fail "a killed shard left a record"
if "$batch" merge "$work/part-0.csv" "$work/part-1.csv" >/dev/null 2>"$work/refusal"; then
  fail "merged an incomplete set"
fi
grep -q "part-1.csv" "$work/refusal" || fail "the refusal does not name the missing shard: $(cat "$work/refusal")"

"$batch" "${options[@]}" --shard 1/2 --output "$work/part-1.csv"
"$batch" merge --output "$work/merged.csv" "$work/part-0.csv" "$work/part-1.csv"
"$batch" "${options[@]}" >"$work/whole.csv"
cmp -s "$work/merged.csv" "$work/whole.csv" || fail "the merge of the rerun differs from the unsharded output"
echo "killed shard test: passed"
