#!/usr/bin/env bash
# Times the batch runner of this tree against the one of another commit, on
# the cases that measure the model: runs alternate between the two, CPU
# time (user + sys) of each whole process is taken, and the median of the
# pair-by-pair ratios is printed with the ns per site-step of this tree.
#
#   bench/compare.sh REV [RUNS]     e.g. bench/compare.sh HEAD~3 7
#
# REV is built once into build-compare/REV (a detached work tree and its
# build), this tree into build/. RUNS pairs per case (default 5).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rev="${1:?usage: bench/compare.sh REV [RUNS]}"
runs="${2:-5}"
source "$root/scripts/lib/stages.sh"

"$root/scripts/install-deps.sh" test
commit="$(git -C "$root" rev-parse --verify "$rev^{commit}")"
other="$root/build-compare/${commit:0:12}"
if [[ ! -x "$other/build/src/batch/vellamir-batch" ]]; then
  rm -rf "$other"
  git -C "$root" worktree add --force --detach "$other/src" "$commit" >/dev/null 2>&1
  stage "configuring $rev" compare-configure cmake -S "$other/src" -B "$other/build" -DCMAKE_BUILD_TYPE=Release \
    -DVELLAMIR_BUILD_DESKTOP=OFF -DVELLAMIR_BUILD_TESTS=OFF -DVELLAMIR_BUILD_BENCHMARKS=OFF
  stage "building $rev" compare-build cmake --build "$other/build" --parallel "$(nproc)" --target vellamir-batch
fi
if [[ ! -f "$root/build/CMakeCache.txt" ]]; then
  stage "configuring this tree" configure cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release \
    -DVELLAMIR_BUILD_TESTS=OFF -DVELLAMIR_BUILD_BENCHMARKS=OFF
fi
stage "building this tree" build cmake --build "$root/build" --parallel "$(nproc)" --target vellamir-batch

python3 - "$other/build/src/batch/vellamir-batch" "$root/build/src/batch/vellamir-batch" "$runs" "$rev" <<'PYTHON'
import os, resource, statistics, subprocess, sys

before, after, runs, rev = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
# (name, arguments, lattice sites, steps): what the figures are made of.
cases = [
    ("1001x1001 defaults, 100 steps", ["--lattice", "1001x1001", "--steps", "100"], 1001 * 1001, 100),
    ("1001x1001 --probab 60 --aging, 100 steps",
     ["--lattice", "1001x1001", "--steps", "100", "--probab", "60", "--aging"], 1001 * 1001, 100),
    ("101x101 --probab 60 --aging --death 20, 3000 steps",
     ["--steps", "3000", "--probab", "60", "--aging", "--death", "20"], 101 * 101, 3000),
    ("set-up at 1001x1001", ["--lattice", "1001x1001", "--steps", "0"], 1001 * 1001, 0),
]

def run(program, arguments):
    """CPU seconds (user + sys) and peak memory (KiB) of one whole run."""
    start = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(os.devnull, "wb") as sink:
        child = subprocess.Popen([program, "--seed", "1"] + arguments, stdout=sink)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"{program} failed")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss

print(f"{runs} pairs per case, runs alternating; ratio = {rev} / this tree (above 1: this tree is faster)")
print(f"{'case':52} {rev[:12]:>12} {'this tree':>10} {'ratio':>7} {'ns/site-step':>13}")
for name, arguments, sites, steps in cases:
    old, new, ratios = [], [], []
    for _ in range(runs):
        a, _ = run(before, arguments)
        b, _ = run(after, arguments)
        old.append(a)
        new.append(b)
        ratios.append(a / b if b > 0 else float("inf"))
    per_site = f"{statistics.median(new) / (sites * steps) * 1e9:.2f}" if steps else "-"
    print(f"{name:52} {statistics.median(old):11.3f}s {statistics.median(new):9.3f}s "
          f"{statistics.median(ratios):6.2f}x {per_site:>13}")
old_peak = run(before, ["--lattice", "4096x4096", "--steps", "2"])[1]
new_peak = run(after, ["--lattice", "4096x4096", "--steps", "2"])[1]
sites = 4096 * 4096
print(f"{'peak memory at 4096x4096, bytes per site':52} {old_peak * 1024 / sites:12.1f} {new_peak * 1024 / sites:10.1f}")
PYTHON
