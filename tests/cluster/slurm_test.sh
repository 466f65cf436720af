#!/usr/bin/env bash
# Runs a small experiment on a real single-node Slurm cluster that this test
# starts itself (munged, slurmctld and slurmd, in a private folder, on
# loopback) and stops afterwards by their process ids: the example's array
# job of 4 shards and the merge job that depends on it must give exactly
# the unsharded output. Needs root (the daemons run as root) and Slurm
# (./scripts/install-deps.sh cluster); skipped otherwise with exit status 77
# and the reason on standard output.
set -euo pipefail
batch="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
examples="$(cd "$(dirname "$0")/../../examples/slurm" && pwd)"

if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: cluster_slurm needs root, for the test cluster's daemons"
  exit 77
fi
for tool in munged slurmctld slurmd sbatch squeue sinfo scancel; do
  command -v "$tool" >/dev/null ||
    { echo "skipped: cluster_slurm needs Slurm ($tool is missing; ./scripts/install-deps.sh cluster)"; exit 77; }
done

# A short path: Slurm's Unix sockets live under it, and they stop at 108 bytes.
work="$(mktemp -d /tmp/vs.XXXXXX)"
chmod 0755 "$work"
pids=()
cleanup() {
  if [[ -n "${SLURM_CONF:-}" ]]; then
    squeue -h -o %i 2>/dev/null | xargs -r scancel 2>/dev/null || true
  fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "slurm test: $*" >&2
  for log in "$work"/*.log "$work"/out/*.log; do [[ -f "$log" ]] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }; done
  exit 1
}

# munge, with its own key and socket.
mkdir -m 0755 "$work/munge"
dd if=/dev/urandom of="$work/munge.key" bs=1024 count=1 status=none
chmod 0600 "$work/munge.key"
munged --foreground --force --key-file="$work/munge.key" --socket="$work/munge/socket" \
  --pid-file="$work/munge.pid" --seed-file="$work/munge.seed" --log-file="$work/munged.log" \
  >"$work/munged.out" 2>&1 &
pids+=($!)

# Slurm, on this node only, with high ports of its own.
mkdir -p "$work/state" "$work/spool"
node="$(slurmd -C | head -n 1 | sed -E 's/^NodeName=[^ ]+/NodeName=localhost NodeAddr=127.0.0.1/')"
port=$((20000 + RANDOM % 20000))
export SLURM_CONF="$work/slurm.conf"
cat >"$SLURM_CONF" <<CONF
ClusterName=vellamirtest
SlurmctldHost=localhost
SlurmctldPort=$port
SlurmdPort=$((port + 1))
AuthType=auth/munge
AuthInfo=socket=$work/munge/socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
MpiDefault=none
SchedulerType=sched/backfill
SchedulerParameters=batch_sched_delay=0
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
$node State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF

# Each wait below is bounded at minutes, for a loaded machine.
for _ in $(seq 1 3000); do [[ -S "$work/munge/socket" ]] && break; sleep 0.1; done
slurmctld -D -i >"$work/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -N localhost >"$work/slurmd.out" 2>&1 &
pids+=($!)
for _ in $(seq 1 1500); do
  [[ "$(sinfo -h -o %T 2>/dev/null)" == idle ]] && break
  sleep 0.2
done
[[ "$(sinfo -h -o %T 2>/dev/null)" == idle ]] || fail "the node did not come up: $(sinfo -h 2>&1)"

# The experiment, on the cluster and on one machine.
# VELLAMIR_SLURM_RUNS makes the experiment larger, to compare the times.
options=(--seed 7 --runs "${VELLAMIR_SLURM_RUNS:-6}" --vary probab=30,60 --steps "${VELLAMIR_SLURM_STEPS:-60}" --summary)
milliseconds() { echo $(($(date +%s%N) / 1000000)); }
started=$(milliseconds)
export VELLAMIR_BATCH="$batch"
ids="$("$examples/submit.sh" 4 "$work/out" "$work/result.csv" "${options[@]}")" || fail "submission failed"
echo "$ids" >&2
for _ in $(seq 1 3000); do
  [[ -z "$(squeue -h -o %i)" ]] && break
  sleep 0.2
done
[[ -z "$(squeue -h -o %i)" ]] && [[ -f "$work/result.csv" ]] || fail "the jobs did not finish with a result"
cluster=$(($(milliseconds) - started))
started=$(milliseconds)
"$batch" "${options[@]}" >"$work/whole.csv"
alone=$(($(milliseconds) - started))
cmp -s "$work/result.csv" "$work/whole.csv" || fail "the merged result differs from the unsharded output"
echo "slurm test: passed; 4-task array and merge in ${cluster} ms, unsharded in ${alone} ms" >&2
