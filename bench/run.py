#!/usr/bin/env python3
"""Measures zelk against Lua 5.4 and against itself, and prints the ratios as a table.

    run.py PATH_TO_ZELK
"""
import json
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

import costly
import workloads

LUA = "lua5.4"
ROUNDS = 5


def time_ratio(folder, command, baseline, runs, *options):
    """The two commands take turns, so that whatever else the machine does slows both."""
    report = folder / "times.json"
    ratios = []
    for _ in range(ROUNDS):
        subprocess.run(["hyperfine", "--shell=none", "--warmup=1", f"--runs={runs}",
                        f"--export-json={report}", *options, command, baseline],
                       check=True, capture_output=True)
        measured, base = json.loads(report.read_text())["results"]
        ratios.append(measured["median"] / base["median"])
    return statistics.median(ratios)


def peak_memory(*command):
    run = subprocess.run(["time", "--format=%M", *command], check=True, capture_output=True)
    return int(run.stderr) * 1024


def measure(zelk, folder):
    """Yields the rows of the table."""
    def source(name, size, lang="zelk"):
        path = folder / f"{name}-{size}.{lang}"
        path.write_text(workloads.program(name, size, lang))
        return path

    def against_lua(ours, theirs, runs):
        return time_ratio(folder, f"'{zelk}' '{ours}'", f"{LUA} '{theirs}'", runs), "Lua's time"

    mixed = source("mixed", 20000)
    empty = folder / "empty"
    empty.touch()
    yield "`mixed 20000`", *against_lua(mixed, source("mixed", 20000, "lua"), 5)
    yield "`mixed 20000`, peak memory", peak_memory(zelk, mixed) / mixed.stat().st_size, "the source's size"
    yield "`loop 25`", *against_lua(source("loop", 25), source("loop", 25, "lua"), 2)
    yield "start-up on an empty file", *against_lua(empty, empty, 200)
    for name in workloads.GROWTH:
        large, small = (f"'{zelk}' '{source(name, size)}'" for size in (200_000, 25_000))
        yield f"`{name} 200000`", time_ratio(folder, large, small, 5), f"the time of `{name} 25000`"
    for name, shape in costly.SHAPES.items():
        hard, twin = folder / name, folder / f"{name}-twin"
        hard.write_text(shape())
        twin.write_text(shape(twin=True))
        options = ["--ignore-failure"] if name == "message" else []  # Its cost is its error report.
        ratio = time_ratio(folder, f"'{zelk}' '{hard}'", f"'{zelk}' '{twin}'", 5, *options)
        yield f"`{name}`", ratio, "its twin's time"


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    print("| work | measured |\n|---|---|")
    with tempfile.TemporaryDirectory() as folder:
        for work, ratio, unit in measure(sys.argv[1], Path(folder)):
            print(f"| {work} | {ratio:.2f} times {unit} |", flush=True)


if __name__ == "__main__":
    main()
