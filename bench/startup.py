"""Start-up: from starting the program to the first request for its first page at the
server, and to that page's load finishing (its onload handler asks the server for
/loaded/<n>). Project1 (with a list of two links, and with the longest list it reads:
1001 links of 2047 characters) against the floor program, runs interleaved round by
round, a fresh home each run; the floor again with each of Project1's settings added, to
show what each one costs. Ratios are medians of each round's ratio to that round's floor.

    python3 bench/startup.py [rounds]      (15 unless told)"""

import statistics
import sys
import tempfile
import time

import benchlib  # noqa: F401
from benchlib import report
from benchlib.pages import LONG_LINK_CHARACTERS, LONG_LIST_LINKS, padded
from benchlib.runs import Session

TIMEOUT = 30
LONG_LIST = f"Project1, {LONG_LIST_LINKS} links of {LONG_LINK_CHARACTERS} characters"

# The floor, then the floor with Project1's settings added one at a time.
FLOOR_VARIANTS = [
    ("floor", []),
    ("floor + sandbox", ["--sandbox"]),
    ("floor + sandbox + software rendering", ["--sandbox", "--software"]),
    ("floor + all of Project1's WebKit settings", ["--sandbox", "--software", "--document-viewer", "--data", "{data}"]),
]


def measure(session, start, n):
    """(seconds to the first request, seconds to the load's end) of one run."""
    run = start(n)
    try:
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            requested = [t for t, page, _ in session.server.page_requests() if page == n]
            loaded = session.server.load_times().get(n)
            if requested and loaded:
                return requested[0] - run.started_at, loaded - run.started_at
            time.sleep(0.005)
        raise RuntimeError(f"page {n} did not load within {TIMEOUT} s:\n{run.program.output()}")
    finally:
        run.stop()


def starters(session, home):
    plain = lambda n: session.server.page_url(n, "plain")
    long_links = lambda n: [padded(plain(n + i), LONG_LINK_CHARACTERS) for i in range(LONG_LIST_LINKS)]
    yield "Project1", lambda n: session.start_project1([plain(n), plain(n + 1)])
    yield LONG_LIST, lambda n: session.start_project1(long_links(n))
    for name, switches in FLOOR_VARIANTS:
        filled = [s.replace("{data}", tempfile.mkdtemp(dir=home)) for s in switches]
        yield name, (lambda n, filled=filled: session.start_floor([plain(n)], filled))


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 15
    figures = {}
    load_before = report.load_average()
    with Session() as session, tempfile.TemporaryDirectory() as home:
        programs = list(starters(session, home))
        n = 0
        for _ in range(runs):
            for name, start in programs:  # interleaved, so a slow moment of the machine hits all
                n += LONG_LIST_LINKS
                figures.setdefault(name, []).append(measure(session, start, n))
    write(runs, figures, report.load_note(load_before, report.load_average()))


def paired_ratio(values, floor, column):
    """The median over the rounds of a program's time over the floor's in the same round."""
    return statistics.median(v[column] / f[column] for v, f in zip(values, floor))


def write(runs, figures, load):
    floor = figures["floor"]
    rows = []
    for name, values in figures.items():
        first, loaded = (statistics.median(column) for column in zip(*values))
        rows.append((
            name,
            f"{first * 1000:.0f} ms",
            f"{paired_ratio(values, floor, 0):.2f}",
            f"{loaded * 1000:.0f} ms",
            f"{paired_ratio(values, floor, 1):.2f}",
            f"{min(v[1] for v in values) * 1000:.0f}–{max(v[1] for v in values) * 1000:.0f} ms",
        ))
    report.write_data(
        "startup.dat", "program run first_request_s loaded_s",
        [(name.replace(",", "").replace(" ", "_"), i, *v) for name, values in figures.items() for i, v in enumerate(values)],
    )
    text = (
        f"## Start-up\n\nCommand: `python3 bench/startup.py {runs}` (part of `bash bench/run.sh`). "
        f"{runs} rounds, each running every program once in turn with a fresh home folder, under Xvfb; from "
        "starting the process to the server seeing the first page's request, and to the page's onload beacon. "
        "Times are medians over the rounds; × floor is the median of each round's ratio to that round's floor. "
        "The goal is Project1 at most 0.90 × the floor to the first request and to the page loaded, and at "
        f"most 1.00 × with {LONG_LIST_LINKS} links of {LONG_LINK_CHARACTERS} characters. {load}\n\n"
        + report.table(["program", "first request", "× floor", "page loaded", "× floor", "loaded, range"], rows)
    )
    report.write_section("startup", text)
    print(text)


if __name__ == "__main__":
    main()
