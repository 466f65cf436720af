"""Reads a binary PPM image on stdin and prints the share of its 2 x 2 pixel
blocks that hold one colour, among the blocks that are not one of the two
most common colours throughout (the chart's backgrounds)."""
import collections
import sys

data = sys.stdin.buffer.read()
fields = []
position = 0
while len(fields) < 4:
    while data[position : position + 1].isspace():
        position += 1
    if data[position : position + 1] == b"#":
        position = data.index(b"\n", position)
        continue
    end = position
    while not data[end : end + 1].isspace():
        end += 1
    fields.append(data[position:end])
    position = end
position += 1
width, height = int(fields[1]), int(fields[2])
pixels = data[position:]


def colour(x, y):
    i = 3 * (y * width + x)
    return pixels[i : i + 3]


counts = collections.Counter(colour(x, y) for y in range(0, height, 2) for x in range(0, width, 2))
backgrounds = {c for c, _ in counts.most_common(2)}
blocks = single = 0
for y in range(0, height - 1, 2):
    for x in range(0, width - 1, 2):
        block = {colour(x, y), colour(x + 1, y), colour(x, y + 1), colour(x + 1, y + 1)}
        if len(block) == 1 and block <= backgrounds:
            continue
        blocks += 1
        single += len(block) == 1
print(f"{single / blocks:.3f}" if blocks else "1.000")
