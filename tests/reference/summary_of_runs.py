#!/usr/bin/python3
"""The summary of an experiment's per-run rows, computed independently.

Reads vellamir-batch's per-run CSV (with any measures) on standard input and
prints what --summary writes for it: per setting and step the runs, and for
every count and measure the mean and the sample standard deviation. The sums
are Python's exact integers (a measure written as a fraction is summed as its
double times 2^106, which every such double makes a whole number); the mean
is the sum rounded once to a double and divided by the runs, the deviation
the square root of (n x squares - sum^2) / (n (n - 1)), each rounded to a
double first, as the program rounds them.
"""
import csv
import math
import sys
from fractions import Fraction

SCALE = 106
SETTINGS = ["probab", "statprob", "death", "random_cells", "aging"]


def shortest(value):
    if value.is_integer() and abs(value) < 2.0 ** 53:
        return str(int(value))
    return repr(value)


def main():
    reader = csv.DictReader(sys.stdin)
    counts = ["total", "state2", "state1"]
    measures = reader.fieldnames[reader.fieldnames.index("state1") + 1:]
    groups = {}
    order = []
    for row in reader:
        key = tuple(row[name] for name in SETTINGS) + (int(row["step"]),)
        if key not in groups:
            groups[key] = []
            order.append(key)
        groups[key].append(row)
    header = SETTINGS + ["step", "runs"]
    for name in counts + measures:
        header += ["mean_" + name, "sd_" + name]
    print(",".join(header))
    # The program writes each setting's steps together, settings in the
    # order of their first run.
    settings = []
    for key in order:
        if key[:-1] not in settings:
            settings.append(key[:-1])
    for setting in settings:
        for key in sorted((k for k in order if k[:-1] == setting), key=lambda k: k[-1]):
            rows = groups[key]
            n = len(rows)
            fields = list(key[:-1]) + [str(key[-1]), str(n)]
            for name in counts + measures:
                scaled = "." in rows[0][name] or "e" in rows[0][name] or name in ("like_share", "radius2")
                values = [int(Fraction(float(r[name])) * 2 ** SCALE) if scaled else int(r[name]) for r in rows]
                total, squares = sum(values), sum(v * v for v in values)
                unscale = 2.0 ** -SCALE if scaled else 1.0
                fields.append(shortest(float(total) / n * unscale))
                if n < 2:
                    fields.append("")
                else:
                    variance = float(n * squares - total * total) / float(n * (n - 1))
                    fields.append(shortest(math.sqrt(variance) * unscale))
            print(",".join(fields))


if __name__ == "__main__":
    main()
