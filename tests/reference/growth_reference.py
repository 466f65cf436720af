#!/usr/bin/python3
"""An independent, deliberately plain implementation of the growth model.

It follows the model's rules step by step with exact rational arithmetic,
rounding to the 64-bit mantissa of the extended type (and to the 53-bit
double) wherever the model rounds, and prints the same CSV as a seeded
single run of vellamir-batch. The test compares the two byte for byte.

usage: growth_reference.py SEED STEPS PROBAB STATPROB DEATH RANDOM(0|1) AGING(0|1) COLS ROWS [MEASURES(0|1)]
Field texts must be plain decimal integers here. With MEASURES 1 every
measure of form follows the counts, as `--measure all` writes them.
"""
import sys
from fractions import Fraction

MASK64 = (1 << 64) - 1
EXT_MIN_NORMAL_EXP = -16382
EXT_DENORMAL_STEP = Fraction(1, 1 << 16445)


def round_to_bits(x, bits):
    """x rounded to the nearest value with `bits` significant bits, ties to even."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    scale = Fraction(2) ** (bits - 1 - e)
    return sign * round_half_even(a * scale) / scale


def round_half_even(x):
    q, r = divmod(x.numerator, x.denominator)
    twice = 2 * r
    if twice > x.denominator or (twice == x.denominator and q % 2 == 1):
        q += 1
    return Fraction(q)


def extended(x):
    if x != 0 and abs(x) < Fraction(2) ** EXT_MIN_NORMAL_EXP:
        return round_half_even(x / EXT_DENORMAL_STEP) * EXT_DENORMAL_STEP
    return round_to_bits(x, 64)


def double(x):
    return round_to_bits(x, 53)


def splitmix(state):
    state = (state + 0x9E3779B97F4A7C15) & MASK64
    z = state
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
    return state, z ^ (z >> 31)


class Generator:
    def __init__(self, seed):
        self.state = seed
        self.lcg = 0

    def reseed(self):
        self.state, out = splitmix(self.state)
        self.lcg = out & 0xFFFFFFFF

    def advance(self):
        self.lcg = (self.lcg * 134775813 + 1) & 0xFFFFFFFF

    def real(self):
        self.advance()
        return Fraction(self.lcg, 1 << 32)

    def below(self, n):
        self.advance()
        return (self.lcg * n) >> 32


def isqrt_rounded(s):
    """sqrt(s) rounded to the nearest integer; it never lies on a half."""
    r = 0
    while (r + 1) * (r + 1) <= s:
        r += 1
    return r + 1 if 4 * s > (2 * r + 1) ** 2 else r


MEASURE_NAMES = ("births,deaths,frontier,like_pairs,unlike_pairs,like_share,domains1,domains2,largest1,largest2,"
                 "radius2,max_radius2")


def ratio_text(numerator, denominator):
    """The quotient rounded once to a double, in its shortest form."""
    if denominator == 0:
        return "0"
    value = float(Fraction(numerator, denominator))  # one correctly rounded division
    return str(int(value)) if value.is_integer() else repr(value)


def form_measures(state, cols, rows, cx, cy):
    """frontier, pairs, groups and radii of the lattice, by plain loops."""
    def at(x, y):
        return state[(y % rows) * cols + (x % cols)]
    frontier = like = unlike = 0
    occupied = radius_sum = max_radius2 = 0
    for y in range(rows):
        for x in range(cols):
            s = at(x, y)
            if s == 0:
                if any(at(x + dx, y + dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1) if dx or dy):
                    frontier += 1
                continue
            for dx, dy in ((1, 0), (-1, 1), (0, 1), (1, 1)):
                t = at(x + dx, y + dy)
                if t:
                    if t == s:
                        like += 1
                    else:
                        unlike += 1
            ddx = min(abs(x - cx), cols - abs(x - cx))
            ddy = min(abs(y - cy), rows - abs(y - cy))
            occupied += 1
            radius_sum += ddx * ddx + ddy * ddy
            max_radius2 = max(max_radius2, ddx * ddx + ddy * ddy)
    groups = {1: 0, 2: 0}
    largest = {1: 0, 2: 0}
    seen = [False] * (cols * rows)
    for start in range(cols * rows):
        s = state[start]
        if s == 0 or seen[start]:
            continue
        seen[start] = True
        todo, size = [start], 0
        while todo:
            i = todo.pop()
            size += 1
            x, y = i % cols, i // cols
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    j = ((y + dy) % rows) * cols + (x + dx) % cols
                    if state[j] == s and not seen[j]:
                        seen[j] = True
                        todo.append(j)
        groups[s] += 1
        largest[s] = max(largest[s], size)
    return [frontier, like, unlike, ratio_text(like, like + unlike), groups[1], groups[2], largest[1], largest[2],
            ratio_text(radius_sum, occupied), max_radius2]


def wrap32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >= (1 << 31) else v


def main():
    seed, steps, probab, statprob, death, rnd, aging, cols, rows = map(int, sys.argv[1:10])
    measures = len(sys.argv) > 10 and sys.argv[10] == "1"
    gen = Generator(seed)
    n = cols * rows
    state = [0] * n
    prob = [Fraction(0)] * n
    stamp = [0] * n
    age = [0] * n
    dist = [0] * n
    cx, cy = int(round_half_even(Fraction(cols, 2))), int(round_half_even(Fraction(rows, 2)))

    # set-up
    gen.reseed()
    p0 = extended(Fraction(probab, 100))
    for y in range(rows):
        for x in range(cols):
            i = y * cols + x
            prob[i] = p0
            dx, dy = 4 * (x - cx), 4 * (y - cy)
            dist[i] = isqrt_rounded(dx * dx + dy * dy)
    if rnd:
        for _ in range(21):
            x = gen.below(cols)
            y = gen.below(rows)
            state[y * cols + x] = 1
    state[cy * cols + cx] = 1

    def neighbours(i):
        x, y = i % cols, i // cols
        for ddy in (-1, 0, 1):
            for ddx in (-1, 0, 1):
                if ddx or ddy:
                    yield ((y + ddy) % rows) * cols + (x + ddx) % cols

    out = ["step,total,state2,state1" + ("," + MEASURE_NAMES if measures else "")]
    time_step = 0
    p_init = double(extended(Fraction(probab, 100)))
    p_state = double(extended(Fraction(statprob, 100)))
    for _ in range(steps):
        gen.reseed()
        flags = [1 if any(state[j] for j in neighbours(i)) else 0 for i in range(n)]
        births = deaths = 0
        if aging:
            for i in range(n):
                age[i] = wrap32(time_step - stamp[i])
                if age[i] > death:
                    deaths += state[i] != 0
                    age[i] = 0
                    state[i] = 0
                    prob[i] = p_init
        total = s1 = s2 = 0
        for i in range(n):
            if flags[i] and state[i] == 0:
                if gen.real() < prob[i]:
                    births += 1
                    stamp[i] = time_step
                    age[i] = 0
                    above = gen.real() > p_state
                    if dist[i] < 100:
                        state[i] = 2 if above else 1
                    else:
                        state[i] = 1 if above else 2
                else:
                    if prob[i] == p_init:
                        stamp[i] = time_step
                    prob[i] = extended(prob[i] * prob[i])
            total += state[i] > 0
            s2 += state[i] == 2
            s1 += state[i] == 1
        for i in range(n):
            c1 = sum(1 for j in neighbours(i) if state[j] == 1)
            c2 = sum(1 for j in neighbours(i) if state[j] == 2)
            if state[i] > 0:
                if c2 > 4:
                    state[i] = 2
                elif c1 > 4:
                    state[i] = 1
        time_step += 1
        row = f"{time_step},{total},{s2},{s1}"
        if measures:
            row += "," + ",".join(str(v) for v in [births, deaths] + form_measures(state, cols, rows, cx, cy))
        out.append(row)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
