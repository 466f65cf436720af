#!/usr/bin/python3
"""Checks the batch runner's measures of form against numpy and scipy.

For a few seeds and settings it runs vellamir-batch with --measure all and a
snapshot of one pixel a site, reads every site's state back from the
picture's grey levels (0 empty; odd: state 1, whose grey is 127 - 2 x age;
otherwise state 2, 2 x that, modulo 256), computes the measures with numpy
array shifts and scipy.ndimage.label (the torus's wrap joined afterwards),
and requires the CSV's last row to say the same.

usage: measures_from_picture.py VELLAMIR_BATCH
"""
import csv
import io
import os
import subprocess
import sys
import tempfile
from fractions import Fraction

import numpy as np
from PIL import Image
from scipy import ndimage

CASES = [
    # seed, lattice, further options
    (3, (101, 101), ["--steps", "120"]),
    (8, (101, 101), ["--steps", "90", "--aging", "--death", "12", "--probab", "60"]),
    (21, (83, 57), ["--steps", "70", "--statprob", "45", "--random-cells"]),
    (5, (40, 64), ["--steps", "60", "--aging", "--death", "5", "--probab", "40"]),
    (13, (7, 90), ["--steps", "80", "--probab", "70"]),
]


def states_from_picture(path):
    grey = np.asarray(Image.open(path).convert("RGB"))[:, :, 0].astype(np.int64)
    states = np.zeros_like(grey)
    states[grey % 2 == 1] = 1
    states[(grey != 0) & (grey % 2 == 0)] = 2
    return states


def shifted(states, dx, dy):
    """states[y + dy, x + dx], wrapping."""
    return np.roll(states, shift=(-dy, -dx), axis=(0, 1))


def groups(states, state):
    labels, count = ndimage.label(states == state, structure=np.ones((3, 3), dtype=int))
    parent = list(range(count + 1))

    def root(i):
        while parent[i] != i:
            i = parent[i]
        return i

    def join(a, b):
        if a and b:
            ra, rb = root(a), root(b)
            if ra != rb:
                parent[max(ra, rb)] = min(ra, rb)

    rows, cols = labels.shape
    for d in (-1, 0, 1):
        for x in range(cols):
            join(labels[0, x], labels[rows - 1, (x + d) % cols])
        for y in range(rows):
            join(labels[y, 0], labels[(y + d) % rows, cols - 1])
    sizes = {}
    for label in range(1, count + 1):
        r = root(label)
        sizes[r] = sizes.get(r, 0) + int((labels == label).sum())
    return len(sizes), max(sizes.values(), default=0)


def measures(states):
    rows, cols = states.shape
    occupied = states > 0
    neighbour = np.zeros_like(occupied)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            if dx or dy:
                neighbour |= shifted(occupied, dx, dy)
    like = unlike = 0
    for dx, dy in ((1, 0), (-1, 1), (0, 1), (1, 1)):
        other = shifted(states, dx, dy)
        both = occupied & (other > 0)
        like += int((both & (other == states)).sum())
        unlike += int((both & (other != states)).sum())
    cx, cy = round(cols / 2), round(rows / 2)  # halves to even, as the model's centre
    x = np.abs(np.arange(cols) - cx)
    y = np.abs(np.arange(rows) - cy)
    dx = np.minimum(x, cols - x)[np.newaxis, :]
    dy = np.minimum(y, rows - y)[:, np.newaxis]
    radius2 = (dx * dx + dy * dy)[occupied]
    domains1, largest1 = groups(states, 1)
    domains2, largest2 = groups(states, 2)
    return {
        "frontier": int((~occupied & neighbour).sum()),
        "like_pairs": like,
        "unlike_pairs": unlike,
        "like_share": float(Fraction(like, like + unlike)) if like + unlike else 0.0,
        "domains1": domains1,
        "domains2": domains2,
        "largest1": largest1,
        "largest2": largest2,
        "radius2": float(Fraction(int(radius2.sum()), radius2.size)) if radius2.size else 0.0,
        "max_radius2": int(radius2.max()) if radius2.size else 0,
    }


def main():
    batch = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        picture = os.path.join(work, "lattice.png")
        for seed, (cols, rows), options in CASES:
            command = [batch, "--seed", str(seed), "--lattice", f"{cols}x{rows}", "--measure", "all",
                       "--snapshot", picture, "--snapshot-scale", "1"] + options
            rows_out = list(csv.DictReader(io.StringIO(subprocess.run(command, check=True, capture_output=True,
                                                                       text=True).stdout)))
            last = rows_out[-1]
            expected = measures(states_from_picture(picture))
            for name, value in expected.items():
                got = float(last[name]) if isinstance(value, float) else int(last[name])
                if got != value:
                    failures += 1
                    print(f"seed {seed} {cols}x{rows} {' '.join(options)}: {name} {last[name]}, numpy says {value}")
    if failures:
        sys.exit(1)
    print(f"{len(CASES)} runs: every measure as numpy and scipy count it")


if __name__ == "__main__":
    main()
