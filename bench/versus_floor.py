"""Project1 against the floor with exactly Project1's protections (web process sandbox on,
document-viewer cache model, hardware acceleration never), over real pages: Python's HTML
documentation served from three loopback hosts, so each step is a visit to another site.

Start rounds: each round starts, in turn, Project1 with two links, Project1 with 1001 links
of 2047 characters and the floor, each with a fresh home: from the start to the first page's
request, and the tree's PSS 3 s and 6 s after the start.
Walk rounds: each round walks Project1 (sped up with its button) and the floor (every 5 s)
over 13 long pages, 12 cross-site visits, each inside a control group of its own: CPU per
visit (the group's total from the request of the first timed visit to that of the last, over
12), and CPU while a long page waits (from 1.5 s after its request to the next request).
The order of the programs turns round by round; ratios are medians of each round's ratio.

    python3 bench/versus_floor.py [start rounds] [walk rounds]      (10 and 3 unless told)"""

import os
import statistics
import sys
import time

import benchlib  # noqa: F401
from benchlib import docs, report
from benchlib.cgroup import CpuGroup, CpuTrace, group_kind
from benchlib.pace import FAST_WAIT
from benchlib.pages import LONG_LINK_CHARACTERS, LONG_LIST_LINKS, padded
from benchlib.runs import Session
from benchlib.tree import tree_memory

PROTECTIONS = ["--sandbox", "--document-viewer", "--software"]
START_TIMEOUT = 30
PSS_AFTER = 3.0
PSS_LATER = 6.0  # once Project1's view for the later visits has its process, and the floor its second page
VISITS = 12  # timed visits: from visit 1 (right after the speed-up click) to visit 13
WAIT_SETTLE = 1.5  # a wait is counted from this long after the page's request
RUN_SPACING = 10000  # visit numbers of one run, so no two runs share an address


class Runs:
    """Starts the programs of the rounds, each run on visit numbers of its own."""

    def __init__(self, session, sites):
        self.session = session
        self.sites = sites
        self._next_base = 0

    def base(self):
        self._next_base += RUN_SPACING
        return self._next_base

    def start(self, program, urls, group=None):
        if program == "floor":
            return self.session.start_floor(urls, PROTECTIONS, group)
        return self.session.start_project1(urls, group=group)

    def start_round(self, program, links):
        """(ms to the first request, PSS in MiB 3 s and 6 s after the start) of one run."""
        base = self.base()
        urls = [self.sites.visit_url(base + k) for k in range(links)]
        if links > 2:
            urls = [padded(url, LONG_LINK_CHARACTERS) for url in urls]
        run = self.start(program, urls)
        try:
            requested = self.sites.wait_for_visit(base, START_TIMEOUT)
            if requested is None:
                raise RuntimeError(f"{program} asked for no page within {START_TIMEOUT} s:\n{run.program.output()}")
            time.sleep(max(0.0, run.started_at + PSS_AFTER - time.monotonic()))
            early = tree_memory(run.pid).pss_mib
            time.sleep(max(0.0, run.started_at + PSS_LATER - time.monotonic()))
            return (requested - run.started_at) * 1000, early, tree_memory(run.pid).pss_mib
        finally:
            run.stop()

    def walk_round(self, program):
        """(CPU seconds per visit, % of a core while a page waits) of one walk."""
        base = self.base()
        urls = [self.sites.visit_url(base + k) for k in range(VISITS + 2)]
        group = CpuGroup()
        run = self.start(program, urls, group)
        trace = CpuTrace(group)
        trace.start()
        try:
            if self.sites.wait_for_visit(base, START_TIMEOUT) is None:
                raise RuntimeError(f"{program} asked for no page within {START_TIMEOUT} s:\n{run.program.output()}")
            if program != "floor":
                self.session.speed_up()
            last = self.sites.wait_for_visit(base + VISITS + 1, VISITS * FAST_WAIT + START_TIMEOUT)
            if last is None:
                raise RuntimeError(f"{program} did not reach its last visit:\n{run.program.output()}")
        finally:
            trace.stop()
            run.stop()
            group.remove()
        times = self.sites.visit_times()
        requests = [times[base + k] for k in range(1, VISITS + 2)]
        per_visit = trace.between(requests[0], requests[-1]) / VISITS
        waited = sum(end - start - WAIT_SETTLE for start, end in zip(requests, requests[1:]))
        used = sum(trace.between(start + WAIT_SETTLE, end) for start, end in zip(requests, requests[1:]))
        return per_visit, used / waited * 100


def turned(programs, round_number):
    """The programs in the order of this round: each takes every place in turn."""
    shift = round_number % len(programs)
    return programs[shift:] + programs[:shift]


def paired_round(measures, into):
    """Runs each (name, measure) of a round; keeps the round only when all of them gave a
    figure, so that every ratio is of one round. True when the round was kept."""
    figures = {}
    for name, measure in measures:
        try:
            figures[name] = measure()
        except Exception as error:  # a failed run costs its round, not the benchmark
            print(f"{name}: round left out: {error}", flush=True)
            return False
    for name, value in figures.items():
        into.setdefault(name, []).append(value)
    return True


def main():
    start_rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    walk_rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    if not docs.available():
        print(f"The documentation is missing under {docs.DOCS}: run bench/prepare.sh (it installs python3.11-doc)")
        return
    starts, walks, left_out = {}, {}, 0
    loads = [report.load_triple()]
    with Session() as session, docs.DocSites() as sites:
        runs = Runs(session, sites)
        start_programs = [("Project1", "Project1", 2), ("long list", "Project1", LONG_LIST_LINKS), ("floor", "floor", 1)]
        for round_number in range(start_rounds):
            measures = [(name, lambda program=program, links=links: runs.start_round(program, links))
                        for name, program, links in turned(start_programs, round_number)]
            left_out += not paired_round(measures, starts)
        loads.append(report.load_triple())
        for round_number in range(walk_rounds):
            measures = [(name, lambda name=name: runs.walk_round(name)) for name in turned(["Project1", "floor"], round_number)]
            left_out += not paired_round(measures, walks)
            print(f"walk round {round_number + 1}:", {name: values[-1] for name, values in walks.items()}, flush=True)
        loads.append(report.load_triple())
    if not starts or not walks:
        print("No complete round: no figures")
        return
    write(start_rounds, walk_rounds, starts, walks, loads, left_out)


def ratio(values, floor, column):
    return statistics.median(v[column] / f[column] for v, f in zip(values, floor))


def column_median(values, column):
    return statistics.median(v[column] for v in values)


def rows(starts, walks):
    floor_start, floor_walk = starts["floor"], walks["floor"]
    pss_difference = statistics.median(p[1] - f[1] for p, f in zip(starts["Project1"], floor_start))
    later_difference = statistics.median(p[2] - f[2] for p, f in zip(starts["Project1"], floor_start))
    return [
        ("CPU per visit, 12 cross-site visits at the fast pace",
         f"{column_median(walks['Project1'], 0):.3f} s", f"{column_median(floor_walk, 0):.3f} s",
         f"× {ratio(walks['Project1'], floor_walk, 0):.2f}", "at most × 1.00"),
        ("start to the first page's request",
         f"{column_median(starts['Project1'], 0):.0f} ms", f"{column_median(floor_start, 0):.0f} ms",
         f"× {ratio(starts['Project1'], floor_start, 0):.2f}", "at most × 1.00"),
        (f"the same with {LONG_LIST_LINKS} links of {LONG_LINK_CHARACTERS} characters",
         f"{column_median(starts['long list'], 0):.0f} ms", f"{column_median(floor_start, 0):.0f} ms",
         f"× {ratio(starts['long list'], floor_start, 0):.2f}", "at most × 1.00"),
        ("tree PSS 3 s after the start",
         f"{column_median(starts['Project1'], 1):.0f} MiB", f"{column_median(floor_start, 1):.0f} MiB",
         f"{pss_difference:+.0f} MiB", "at most floor + 10 MB"),
        ("tree PSS 6 s after the start (Project1: with the second view's process, started 3.5 s after the first "
         "visit; the floor: on its second page)",
         f"{column_median(starts['Project1'], 2):.0f} MiB", f"{column_median(floor_start, 2):.0f} MiB",
         f"{later_difference:+.0f} MiB", "–"),
        ("CPU while a long page waits (from 1.5 s after its request to the next visit)",
         f"{column_median(walks['Project1'], 1):.2f} %", f"{column_median(floor_walk, 1):.2f} %",
         f"× {ratio(walks['Project1'], floor_walk, 1):.2f}", "at most × 0.50"),
    ]


def write(start_rounds, walk_rounds, starts, walks, loads, left_out):
    per_round = [
        (name, i + 1, *(f"{value:.3f}" for value in values))
        for name, rounds in walks.items() for i, values in enumerate(rounds)
    ]
    report.write_data("versus-floor-starts.dat", "program round first_request_ms pss_mib pss_6s_mib",
                      [(name.replace(" ", "_"), i + 1, *v) for name, rounds in starts.items() for i, v in enumerate(rounds)])
    text = (
        f"## Against the floor with Project1's protections\n\nCommand: `python3 bench/versus_floor.py {start_rounds} "
        f"{walk_rounds}` (part of `bash bench/run.sh`). The floor runs with `{' '.join(PROTECTIONS)}`: the web "
        "process sandbox, the document-viewer cache model and no hardware acceleration, as Project1. Pages: "
        f"Python's HTML documentation (Debian's python3.11-doc) from {', '.join(docs.HOSTS)}, one host after "
        f"another, so each step is a visit to another site. {start_rounds} start rounds (Project1 with two links, "
        f"with {LONG_LIST_LINKS} links of {LONG_LINK_CHARACTERS} characters, and the floor, in turn, a fresh home "
        f"each) and {walk_rounds} walk rounds (Project1 sped up with its button, the floor every 5 s, over "
        f"{VISITS + 2} long pages), the order turning round by round. CPU is the total of {group_kind()} holding "
        "each program's whole tree, so page processes that ended still count. Figures are medians over the "
        "rounds; the ratio is the median of each round's ratio (the PSS rows: of each round's difference). "
        f"Machine load (1/5/15 min): {loads[0]} at the start, {loads[1]} after the start rounds, {loads[2]} at "
        f"the end, on {os.cpu_count()} cores. Rounds left out because a run failed: {left_out}.\n\n"
        + report.table(["figure", "Project1", "floor, same protections", "ratio", "goal"], rows(starts, walks))
        + "\nWalk rounds (CPU s per visit, % of a core while waiting):\n\n"
        + report.table(["program", "round", "CPU per visit (s)", "waiting (% of a core)"], per_round)
    )
    report.write_section("versus-floor", text)
    print(text)


if __name__ == "__main__":
    main()
