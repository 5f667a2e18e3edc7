"""A full list's start: the CPU of Project1's whole tree (a control group of its own) in the
first 15 s after it is started, with 1001 links of 2047 characters against a start with
two links. The long links come in two shapes: like real tracking addresses (a path, then a
long query of `&name=value` words), and one unbroken word. Each round starts the three in
turn (the order turning round by round), each with a fresh home, at the normal pace with
no click, so the list column lays out the whole list as a user's start does; the figure is
the median of each round's difference (and ratio) to that round's two-link start.

Afterwards, where `perf` can record here, one more start of each long list under
`perf record` says which libraries the tree's time went to (samples by process and shared
object).

    python3 bench/start_cpu.py [rounds]      (6 unless told)"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import benchlib  # noqa: F401
from benchlib import report
from benchlib.cgroup import CpuGroup, group_kind
from benchlib.pages import LONG_LINK_CHARACTERS, LONG_LIST_LINKS, padded, tracked
from benchlib.runs import Session

SPAN = 15.0
START_TIMEOUT = 30
TWO_LINKS = "2 links"
TRACKING = f"{LONG_LIST_LINKS} tracking addresses"
ONE_WORD = f"{LONG_LIST_LINKS} unbroken words"
STARTS = [TWO_LINKS, TRACKING, ONE_WORD]
PERF_FREQUENCY = 999
TOP_OBJECTS = 8


def links_for(session, name, first):
    plain = [session.server.page_url(first + i, "plain") for i in range(LONG_LIST_LINKS)]
    if name == TWO_LINKS:
        return plain[:2]
    if name == TRACKING:
        return [tracked(url, LONG_LINK_CHARACTERS, first + i) for i, url in enumerate(plain)]
    return [padded(url, LONG_LINK_CHARACTERS) for url in plain]


def visits_since(session, first, started_at):
    """The pages of this run asked for within the span (a short first wait makes two)."""
    return len({n for t, n, _ in session.server.page_requests()
                if first <= n < first + LONG_LIST_LINKS and started_at <= t <= started_at + SPAN})


def measure(session, name, first):
    """(CPU seconds of the tree in its first 15 s, pages asked for in them) of one start."""
    group = CpuGroup()
    run = session.start_project1(links_for(session, name, first), group=group)
    try:
        time.sleep(max(0.0, run.started_at + SPAN - time.monotonic()))
        used = group.seconds()
        if not run.program.running():
            raise RuntimeError(f"Project1 ended within {SPAN:.0f} s:\n{run.program.output()}")
        if not visits_since(session, first, run.started_at):
            raise RuntimeError(f"Project1 asked for no page within {SPAN:.0f} s:\n{run.program.output()}")
        return used, visits_since(session, first, run.started_at)
    finally:
        run.stop()
        group.remove()


def perf_works():
    if shutil.which("perf") is None:
        return False
    probe = subprocess.run(["perf", "record", "-q", "-o", "/dev/null", "--", "true"], capture_output=True)
    return probe.returncode == 0


def profile(session, name, first, folder):
    """[(share %, process name, shared object)] of the tree's samples over its first 15 s, under perf record."""
    data = Path(folder) / f"{first}.data"
    run = session.start_project1(links_for(session, name, first), prefix=(
        "perf", "record", "-q", "-F", str(PERF_FREQUENCY), "-o", str(data), "--"))
    try:
        time.sleep(max(0.0, run.started_at + SPAN - time.monotonic()))
        os.kill(run.pid, 2)  # perf ends its program and writes its data
        run.program.wait(30)
    finally:
        run.stop()
    listing = subprocess.run(["perf", "report", "-i", str(data), "--stdio", "--no-children", "--sort", "comm,dso",
                              "--percent-limit", "0.5", "-q"], capture_output=True, text=True).stdout
    shares = []
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) >= 3 and fields[0].endswith("%"):
            shares.append((float(fields[0].rstrip("%")), fields[1], fields[-1]))
    return shares[:TOP_OBJECTS]


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 6
    figures, left_out = {}, 0
    loads = [report.load_triple()]
    profiles = {}
    with Session() as session:
        first = 0
        for round_number in range(rounds):
            shift = round_number % len(STARTS)
            order = STARTS[shift:] + STARTS[:shift]
            found = {}
            for name in order:
                first += 2 * LONG_LIST_LINKS
                try:
                    found[name] = measure(session, name, first)
                except RuntimeError as error:
                    print(f"{name}: round left out: {error}", flush=True)
                    break
            if len(found) < len(STARTS):
                left_out += 1
                continue
            for name, value in found.items():
                figures.setdefault(name, []).append(value)
            print(f"round {round_number + 1}:", found, flush=True)
        loads.append(report.load_triple())
        if perf_works():
            with tempfile.TemporaryDirectory(prefix="start-cpu-perf-") as folder:
                for name in STARTS:
                    first += 2 * LONG_LIST_LINKS
                    profiles[name] = profile(session, name, first, folder)
            loads.append(report.load_triple())
    if len(figures.get(TWO_LINKS, [])) == 0:
        print("No complete round: no figures")
        return
    write(rounds, figures, profiles, loads, left_out)


def rows(figures):
    reference = figures[TWO_LINKS]
    table = []
    for name in STARTS:
        values = figures[name]
        seconds = [cpu for cpu, _ in values]
        visits = [count for _, count in values]
        more = statistics.median(v[0] - r[0] for v, r in zip(values, reference))
        times = statistics.median(v[0] / r[0] for v, r in zip(values, reference))
        table.append((name, f"{statistics.median(seconds):.2f} s", f"{min(seconds):.2f}–{max(seconds):.2f} s",
                      "–" if name == TWO_LINKS else f"{more:+.2f} s", "–" if name == TWO_LINKS else f"× {times:.1f}",
                      f"{min(visits)}–{max(visits)}"))
    return table


def profile_text(profiles):
    if not profiles:
        return "\n`perf record` does not work here: no profile.\n"
    lines = ["\nWhere the time goes: one more start of each under `perf record -F "
             f"{PERF_FREQUENCY}` (every process of the tree, its first {SPAN:.0f} s), the share of the samples "
             "in each process and shared object:\n"]
    table = [(name, ", ".join(f"{process} {Path(dso).name} {share:.1f} %" for share, process, dso in shares)
              or "no samples")
             for name, shares in profiles.items()]
    return "\n".join(lines) + "\n" + report.table(["start", "samples by process and shared object"], table)


def write(rounds, figures, profiles, loads, left_out):
    report.write_data("start-cpu.dat", "start round cpu_s pages",
                      [(name.replace(" ", "_"), i + 1, *value) for name in STARTS
                       for i, value in enumerate(figures[name])])
    text = (
        f"## A full list's start\n\nCommand: `python3 bench/start_cpu.py {rounds}` (part of `bash bench/run.sh`). "
        f"CPU of Project1's whole tree ({group_kind()}) in its first {SPAN:.0f} s, started at the normal pace "
        f"with no click, with {LONG_LIST_LINKS} links of {LONG_LINK_CHARACTERS} characters shaped like tracking "
        "addresses (a path, then a query of `&name=value` words of 4 to 40 letters and digits) or as one "
        "unbroken word (`?q=xxx…`), against a start with 2 links; every link is a plain page of the bench "
        f"server. {rounds} rounds, the three starts in turn in each, the order turning; the difference and "
        "the ratio are medians of each round's own. Pages asked for: the first page, and a second when the "
        f"first wait was short (the same chance for each start). Machine load (1/5/15 min): {loads[0]} at "
        f"the start, {loads[-1]} at the end, on {os.cpu_count()} cores. Rounds left out because a run failed: "
        f"{left_out}. Goal: at most 1 s of CPU more than the two-link start.\n\n"
        + report.table(["start", "CPU in the first 15 s", "range", "more than 2 links", "ratio", "pages asked for"],
                       rows(figures))
        + profile_text(profiles)
    )
    report.write_section("start-cpu", text)
    print(text)


if __name__ == "__main__":
    main()
