"""Project1 against the floor with exactly Project1's protections (web process sandbox on,
document-viewer cache model, hardware acceleration never) and against the limit (that floor
with the engine settings Project1 makes for itself: no DMA-BUF renderer, classic scroll
bars; the bare engine doing Project1's visits), over real pages: Python's HTML
documentation served from three loopback hosts, so each step is a visit to another site.

Start rounds: each round starts, in turn, Project1 with two links, Project1 with 1001 links
of 2047 characters, the floor and the limit, each with a fresh home: from the start to the
first page's request, and the tree's PSS 3 s and 6 s after the start.
Walk rounds: each round walks Project1 (sped up with its button), the floor and the limit
(every 5 s) over 14 long pages, 12 cross-site visits, each inside a control group of its
own: CPU per visit (the group's total from the request of the first timed visit to that of
the last, over 12), and CPU while a long page waits (from 1.5 s after its request to the
next request).
Wait rounds: each round shows Project1 at its normal pace (waits of 5 to 34 s) until a page
after the first waits long enough, and the floor and the limit on their second page: the
wakeups of every thread of the tree (voluntary context switches) and its CPU over 12 s from
5 s after the page's request.
The order of the programs turns round by round; ratios are medians of each round's ratio.

    python3 bench/versus_floor.py [start rounds] [walk rounds] [wait rounds]      (10, 3 and 5 unless told)"""

import os
import statistics
import sys
import time

import benchlib  # noqa: F401
from benchlib import docs, report
from benchlib.cgroup import CpuGroup, CpuTrace, group_kind
from benchlib.pace import FAST_WAIT
from benchlib.pages import LONG_LINK_CHARACTERS, LONG_LIST_LINKS, padded
from benchlib.runs import ENGINE_SETTINGS, PROGRAMS, PROTECTIONS, Session
from benchlib.tree import tree_memory, tree_wakeups, wakeups_between
from harness.walk_timing import LONGEST_WAIT

START_TIMEOUT = 30
PSS_AFTER = 3.0
PSS_LATER = 6.0  # once Project1's view for the later visits has its process, and the floors their second page
VISITS = 12  # timed visits: from visit 1 (right after the speed-up click) to visit 13
WAIT_SETTLE = 1.5  # the walk rounds' waits are counted from this long after the page's request
QUIET_AFTER = 5.0  # the wait rounds' span starts this long after the page's request
QUIET_SPAN = 12.0
WAIT_PAGES = 8  # pages Project1 is given in a wait round; it stops at the first long enough wait
RUN_SPACING = 10000  # visit numbers of one run, so no two runs share an address
LONG_LIST = "Project1, long list"


class Runs:
    """Starts the programs of the rounds, each run on visit numbers of its own."""

    def __init__(self, session, sites):
        self.session = session
        self.sites = sites
        self._next_base = 0

    def base(self):
        self._next_base += RUN_SPACING
        return self._next_base

    def _first_visit(self, run, program, base):
        requested = self.sites.wait_for_visit(base, START_TIMEOUT)
        if requested is None:
            raise RuntimeError(f"{program} asked for no page within {START_TIMEOUT} s:\n{run.program.output()}")
        return requested

    def start_round(self, program, links):
        """(ms to the first request, PSS in MiB 3 s and 6 s after the start) of one run."""
        base = self.base()
        urls = [self.sites.visit_url(base + k) for k in range(links)]
        if links > 2:
            urls = [padded(url, LONG_LINK_CHARACTERS) for url in urls]
        run = self.session.start(program, urls)
        try:
            requested = self._first_visit(run, program, base)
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
        run = self.session.start(program, urls, group)
        trace = CpuTrace(group)
        trace.start()
        try:
            self._first_visit(run, program, base)
            if program == "Project1":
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

    def wait_round(self, program):
        """(wakeups a second, % of a core, {process name: wakeups a second}) over the span from
        5 s after the request of a page left for another."""
        base = self.base()
        group = CpuGroup()
        if program == "Project1":
            urls = [self.sites.visit_url(base + k) for k in range(WAIT_PAGES)]
            run = self.session.start(program, urls, group)
        else:  # the first page for 5 s, then the second for as long as the span needs
            run = self.session.start(program, [self.sites.visit_url(base), self.sites.visit_url(base + 1)], group)
        try:
            self._first_visit(run, program, base)
            for k in range(1, WAIT_PAGES):
                requested = self.sites.wait_for_visit(base + k, LONGEST_WAIT + START_TIMEOUT)
                if requested is None:
                    raise RuntimeError(f"{program} did not ask for visit {k}:\n{run.program.output()}")
                span, ended = self._quiet_span(run, group, requested)
                following = self.sites.visit_times().get(base + k + 1)
                if following is None or following > ended:
                    return span
            raise RuntimeError(f"no wait of Project1's was long enough in {WAIT_PAGES} pages")
        finally:
            run.stop()
            group.remove()

    def _quiet_span(self, run, group, requested):
        time.sleep(max(0.0, requested + QUIET_AFTER - time.monotonic()))
        began, cpu, threads = time.monotonic(), group.seconds(), tree_wakeups(run.pid)
        time.sleep(max(0.0, began + QUIET_SPAN - time.monotonic()))
        took = time.monotonic() - began
        by_name = {name: count / took for name, count in wakeups_between(threads, tree_wakeups(run.pid)).items()}
        return (sum(by_name.values()), (group.seconds() - cpu) / took * 100, by_name), time.monotonic()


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


def rounds_of(count, programs, measure, into):
    """`count` paired rounds of `measure(name)` over `programs`, the order turning; how many were left out."""
    left_out = 0
    for round_number in range(count):
        measures = [(name, lambda name=name: measure(name)) for name in turned(list(programs), round_number)]
        left_out += not paired_round(measures, into)
        print(f"round {round_number + 1}:", {name: values[-1] for name, values in into.items() if values}, flush=True)
    return left_out


def main():
    counts = [int(value) for value in sys.argv[1:4]] + [10, 3, 5][len(sys.argv[1:4]):]
    if not docs.available():
        print(f"The documentation is missing under {docs.DOCS}: run bench/prepare.sh (it installs python3.11-doc)")
        return
    starts, walks, waits, left_out = {}, {}, {}, 0
    loads = [report.load_triple()]
    with Session() as session, docs.DocSites() as sites:
        runs = Runs(session, sites)
        links = {"Project1": 2, LONG_LIST: LONG_LIST_LINKS, "floor": 1, "limit": 1}
        program_of = lambda name: "Project1" if name == LONG_LIST else name
        left_out += rounds_of(counts[0], links, lambda name: runs.start_round(program_of(name), links[name]), starts)
        loads.append(report.load_triple())
        left_out += rounds_of(counts[1], PROGRAMS, runs.walk_round, walks)
        loads.append(report.load_triple())
        left_out += rounds_of(counts[2], PROGRAMS, runs.wait_round, waits)
        loads.append(report.load_triple())
    if not starts or not walks or not waits:
        print("A kind of round had no complete round: no figures")
        return
    write(counts, starts, walks, waits, loads, left_out)


def ratio(values, reference, column):
    return statistics.median(v[column] / r[column] for v, r in zip(values, reference))


def difference(values, reference, column):
    return statistics.median(v[column] - r[column] for v, r in zip(values, reference))


def column_median(values, column):
    return statistics.median(v[column] for v in values)


def row(figure, values, floor, limit, column, unit, against, goal):
    """A row of figures: Project1, floor, limit, then the ratios (or differences) to each."""
    shown = {"s": "{:.3f} s", "ms": "{:.0f} ms", "MiB": "{:.0f} MiB", "%": "{:.2f} %", "/s": "{:.1f}"}[unit]
    cells = [figure] + [shown.format(column_median(v, column)) for v in (values, floor, limit)]
    for reference in (floor, limit):
        cells.append(f"{difference(values, reference, column):+.0f} MiB" if against == "difference"
                     else f"× {ratio(values, reference, column):.2f}")
    return (*cells, goal)


def rows(starts, walks, waits):
    floor, limit = starts["floor"], starts["limit"]
    return [
        row("CPU per visit, 12 cross-site visits at the fast pace", walks["Project1"], walks["floor"],
            walks["limit"], 0, "s", "ratio", "at most × 1.10 the limit"),
        row("start to the first page's request, 2 links", starts["Project1"], floor, limit, 0, "ms", "ratio",
            "at most × 1.05 the limit"),
        row(f"the same with {LONG_LIST_LINKS} links of {LONG_LINK_CHARACTERS} characters", starts[LONG_LIST],
            floor, limit, 0, "ms", "ratio", "at most × 1.05 the limit"),
        row(f"wakeups a second while a page waits (from {QUIET_AFTER:.0f} s after its request, over "
            f"{QUIET_SPAN:.0f} s)", waits["Project1"],
            waits["floor"], waits["limit"], 0, "/s", "ratio", "at most × 1.00 the floor"),
        row("CPU over the same span", waits["Project1"], waits["floor"], waits["limit"], 1, "%", "ratio", "–"),
        row("CPU while a long page waits at the fast pace (from 1.5 s after its request to the next visit)",
            walks["Project1"], walks["floor"], walks["limit"], 1, "%", "ratio", "–"),
        row("tree PSS 3 s after the start", starts["Project1"], floor, limit, 1, "MiB", "difference", "–"),
        row("tree PSS 6 s after the start (Project1: with the second view's process; the floors on their "
            "second page)", starts["Project1"], floor, limit, 2, "MiB", "difference", "–"),
    ]


def wakeups_by_process(waits):
    """Median wakeups a second of each process name, each program."""
    table = []
    for name in PROGRAMS:
        names = sorted({process for _, _, by_name in waits[name] for process in by_name})
        medians = {process: statistics.median(by_name.get(process, 0.0) for _, _, by_name in waits[name])
                   for process in names}
        table.append((name, ", ".join(f"{process} {value:.1f}" for process, value in
                                      sorted(medians.items(), key=lambda item: -item[1]) if value >= 0.05)))
    return report.table(["program", "wakeups a second by process (median over the rounds)"], table)


def write(counts, starts, walks, waits, loads, left_out):
    walk_rounds = [(name, i + 1, f"{walk[0]:.3f}", f"{walk[1]:.2f}")
                   for name in PROGRAMS for i, walk in enumerate(walks[name])]
    wait_rounds = [(name, i + 1, f"{wait[0]:.1f}", f"{wait[1]:.2f}")
                   for name in PROGRAMS for i, wait in enumerate(waits[name])]
    report.write_data("versus-floor-starts.dat", "program round first_request_ms pss_mib pss_6s_mib",
                      [(name.replace(",", "").replace(" ", "_"), i + 1, *v)
                       for name, rounds in starts.items() for i, v in enumerate(rounds)])
    report.write_data("versus-floor-walks.dat", "program round cpu_per_visit_s waiting_percent",
                      [(name, i + 1, *walk) for name in PROGRAMS for i, walk in enumerate(walks[name])])
    report.write_data("versus-floor-waits.dat", "program round wakeups_per_s percent",
                      [(name, i + 1, *wait[:2]) for name in PROGRAMS for i, wait in enumerate(waits[name])])
    settings = " ".join(f"{key}={value}" for key, value in ENGINE_SETTINGS.items())
    command = f"python3 bench/versus_floor.py {' '.join(str(count) for count in counts)}"
    text = (
        f"## Against the floor and the limit\n\nCommand: `{command}` (part of `bash bench/run.sh`). The floor "
        f"runs with `{' '.join(PROTECTIONS)}`: the web process sandbox, the document-viewer cache model and no "
        f"hardware acceleration, as Project1; the limit is that floor with `{settings}`, the settings Project1 "
        "makes for itself: the bare engine doing Project1's visits. Pages: Python's HTML documentation "
        f"(Debian's python3.11-doc) from {', '.join(docs.HOSTS)}, one host after another, so each step is a "
        f"visit to another site. {counts[0]} start rounds (Project1 with two links, with {LONG_LIST_LINKS} links "
        f"of {LONG_LINK_CHARACTERS} characters, the floor and the limit, in turn, a fresh home each), {counts[1]} "
        f"walk rounds (Project1 sped up with its button, the floors every 5 s, over {VISITS + 2} long pages) and "
        f"{counts[2]} wait rounds (Project1 at its normal pace until a page after the first waits "
        f"{QUIET_AFTER + QUIET_SPAN:.0f} s or more; the floors on their second page; the span from "
        f"{QUIET_AFTER:.0f} s after the page's request, {QUIET_SPAN:.0f} s long), the order "
        f"turning round by round. CPU is the total of {group_kind()} holding each program's whole tree, so "
        "page processes that ended still count; wakeups are the voluntary context switches of every thread of "
        "the tree (each is a thread going to sleep, to be woken again). Figures are medians over the rounds; "
        "a ratio is the median of each round's ratio (the PSS rows: of each round's difference). Machine load "
        f"(1/5/15 min): {loads[0]} at the start, {loads[1]} after the start rounds, {loads[2]} after the walk "
        f"rounds, {loads[3]} at the end, on {os.cpu_count()} cores. Rounds left out because a run failed: "
        f"{left_out}.\n\n"
        + report.table(["figure", "Project1", "floor", "limit", "against the floor", "against the limit", "goal"],
                       rows(starts, walks, waits))
        + "\nWakeups while a page waits, by process:\n\n"
        + wakeups_by_process(waits)
        + "\nWalk rounds:\n\n"
        + report.table(["program", "round", "CPU per visit (s)", "waiting (% of a core)"], walk_rounds)
        + "\nWait rounds:\n\n"
        + report.table(["program", "round", "wakeups a second", "% of a core"], wait_rounds)
    )
    report.write_section("versus-floor", text)
    print(text)


if __name__ == "__main__":
    main()
