#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plots, as an SVG, when each count line arrived in the pacing benchmark, for the program and
for the shell loop with `sleep 1`: above, each line's lateness past its ideal moment; below, each
second's gap off one second, the difference between two consecutive lines' figures. Reads the
table "| line | ideal, s | trelvix | shell loop |" that pacing_bench prints and
docs/benchmarks.md keeps, so that the plot is made of the figures the page shows.

Usage: plot_count_gaps.py BENCHMARK_MARKDOWN OUTPUT_SVG"""
import math
import pathlib
import sys

HEADER = "| line | ideal, s | trelvix | shell loop |"
SERIES = (("trelvix", "#f28c18"), ("shell loop with sleep 1", "#4c5d6b"))
WIDTH, PANEL_HEIGHT = 720, 250
LEFT, RIGHT, TOP, BOTTOM = 64, 16, 40, 44


def read_table(markdown):
    """Each row's ideal second and the two series' figures, in ms."""
    lines = markdown.splitlines()
    start = lines.index(HEADER) + 2
    rows = []
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        rows.append((int(cells[1]), float(cells[2]), float(cells[3])))
    if not rows:
        raise ValueError(f"no rows under {HEADER}")
    return rows


def nice_step(span):
    """The smallest of 1, 2 or 5 times a power of ten that cuts span into six parts or fewer."""
    rough = span / 6
    power = 10.0 ** math.floor(math.log10(rough))
    return next(f * power for f in (1, 2, 5, 10) if f * power >= rough)


def panel(top, title, unit, points, x_labels):
    """One chart: its frame, grid, labels and a polyline a series, as SVG elements."""
    values = [v for series in points for v in series]
    low, high = min(0.0, min(values)), max(0.0, max(values))
    step = nice_step(high - low or 1.0)
    low, high = step * (low // step), step * -(-high // step)
    plot_width = WIDTH - LEFT - RIGHT
    plot_height = PANEL_HEIGHT - TOP - BOTTOM
    count = len(points[0])

    def x(i):
        return LEFT + plot_width * (i + 0.5) / count

    def y(value):
        return top + TOP + plot_height * (high - value) / (high - low)

    out = [f'<text x="{LEFT}" y="{top + 24}" class="title">{title}</text>']
    tick = low
    while tick <= high + step / 2:
        out.append(f'<line x1="{LEFT}" x2="{WIDTH - RIGHT}" y1="{y(tick):.1f}" '
                   f'y2="{y(tick):.1f}" class="{"zero" if abs(tick) < step / 2 else "grid"}"/>')
        out.append(f'<text x="{LEFT - 6}" y="{y(tick) + 4:.1f}" class="tick" '
                   f'text-anchor="end">{tick:g}</text>')
        tick += step
    for i, label in enumerate(x_labels):
        out.append(f'<text x="{x(i):.1f}" y="{top + PANEL_HEIGHT - BOTTOM + 16}" class="tick" '
                   f'text-anchor="middle">{label}</text>')
    out.append(f'<text x="{LEFT + plot_width / 2}" y="{top + PANEL_HEIGHT - 8}" class="axis" '
               f'text-anchor="middle">{unit}</text>')
    for series, (_, colour) in zip(points, SERIES):
        path = " ".join(f"{x(i):.1f},{y(v):.1f}" for i, v in enumerate(series))
        out.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2"/>')
        for i, v in enumerate(series):
            out.append(f'<circle cx="{x(i):.1f}" cy="{y(v):.1f}" r="2.5" fill="{colour}"/>')
    return out


def plot(rows):
    seconds = [row[0] for row in rows]
    late = [[row[1] for row in rows], [row[2] for row in rows]]
    gaps = [[b - a for a, b in zip(series, series[1:])] for series in late]
    height = 2 * PANEL_HEIGHT + 28
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{height}" '
           f'viewBox="0 0 {WIDTH} {height}" font-family="sans-serif">',
           "<style>.title{font-size:14px;font-weight:bold}.tick{font-size:11px;fill:#333}"
           ".axis{font-size:12px;fill:#333}.grid{stroke:#ddd}.zero{stroke:#888}</style>",
           f'<rect width="{WIDTH}" height="{height}" fill="#fff"/>']
    out += panel(0, "Each count line's arrival, ms past its ideal moment (median of three runs)",
                 "the line's ideal moment, s after the first 10", late, seconds)
    out += panel(PANEL_HEIGHT, "Each second's gap between two count lines, ms off 1 s",
                 "the second, from the line before it to its own", gaps, seconds[1:])
    for i, (name, colour) in enumerate(SERIES):
        legend_x = LEFT + 12 + i * 190
        legend_y = height - 12
        out.append(f'<rect x="{legend_x}" y="{legend_y - 9}" width="14" height="4" '
                   f'fill="{colour}"/>')
        out.append(f'<text x="{legend_x + 20}" y="{legend_y - 3}" class="axis">{name}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main(markdown, output):
    rows = read_table(pathlib.Path(markdown).read_text(encoding="utf-8"))
    pathlib.Path(output).write_text(plot(rows), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
