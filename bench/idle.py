"""Idle cost: CPU time (utime + stime, /proc/<pid>/stat) of the whole process tree while a
static page waits its turn at the normal pace (waits of 5 to 34 s): from 1 s after the
page's onload for 20 s, on the pages whose wait is long enough; the floor program on a
static page it moved to from another, over the same span.

    python3 bench/idle.py [windows]      (3 unless told)"""

import statistics
import sys
import time

import benchlib  # noqa: F401
from benchlib import report
from benchlib.runs import Session
from benchlib.tree import cpu_used_between, tree_cpu_seconds
from harness.walk_timing import LONGEST_WAIT

SETTLE = 1.0
SPAN = 20.0
PAGES = 16  # enough that a few waits are long enough; the walk stops once it has its windows
LOAD_TIMEOUT = LONGEST_WAIT + 6  # the longest wait at the normal pace, and the load after it


def wait_for_load(session, n, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        loaded = session.server.load_times().get(n)
        if loaded:
            return loaded
        time.sleep(0.02)
    return None


def next_request_after(session, n):
    return next((t for t, page, _ in session.server.page_requests() if page == n + 1), None)


def measure_window(run, loaded):
    """{process name: percent of one core} over the span after a load."""
    time.sleep(max(0.0, loaded + SETTLE - time.monotonic()))
    before = tree_cpu_seconds(run.pid)
    began = time.monotonic()
    time.sleep(SPAN)
    after = tree_cpu_seconds(run.pid)
    took = time.monotonic() - began
    return {name: seconds / took * 100 for name, seconds in cpu_used_between(before, after).items()}


def project1_windows(session, wanted):
    run = session.start_project1([session.server.page_url(n, "plain") for n in range(PAGES)])
    windows, tried = [], 0
    for n in range(PAGES - 1):
        loaded = wait_for_load(session, n, LOAD_TIMEOUT)
        if loaded is None:
            break
        percent = measure_window(run, loaded)
        following = next_request_after(session, n)
        tried += 1
        if following is None or following > loaded + SETTLE + SPAN:  # the span lay inside the wait
            windows.append((n, percent))
            if len(windows) >= wanted:
                break
    run.stop()
    return windows, tried


def floor_windows(session, wanted):
    # The floor shows a first page for 1 s and then the static page the span is taken on,
    # so that, as in Project1's spans, a page was left before.
    windows = []
    for i in range(wanted):
        n = 900 + 2 * i
        run = session.start_floor([session.server.page_url(n - 1, "plain"), session.server.page_url(n, "plain")],
                                  ["--every", "1000"])
        loaded = wait_for_load(session, n, 40)
        if loaded is not None:
            windows.append((n, measure_window(run, loaded)))
        run.stop()
    return windows


def main():
    wanted = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    with Session() as session:
        project1, tried = project1_windows(session, wanted)
        floor = floor_windows(session, wanted)
    rows = [row("Project1", project1), row("floor", floor)]
    text = (
        f"## Idle cost\n\nCommand: `python3 bench/idle.py {wanted}` (part of `bash bench/run.sh`). CPU time "
        "(utime + stime) of every process of the tree over 20 s, starting 1 s after a static page's onload, "
        f"while the page waits its turn at the normal pace (Project1: {len(project1)} waits long enough out of "
        f"{tried} pages tried); the floor on its second page, a static one, 1 s after its first. Goal: under 0.5 % of one core.\n\n"
        + report.table(["program", "spans of 20 s", "median, % of a core", "max", "% of a core by process, each span"], rows)
    )
    report.write_section("idle", text)
    print(text)


def row(name, windows):
    if not windows:
        return (name, 0, "–", "–", "")
    totals = [sum(percent.values()) for _, percent in windows]
    spans = "; ".join(
        f"page {n}: " + ", ".join(f"{process} {value:.2f}" for process, value in sorted(percent.items()) if value)
        for n, percent in windows
    )
    return (name, len(totals), f"{statistics.median(totals):.2f} %", f"{max(totals):.2f} %", spans)


if __name__ == "__main__":
    main()
