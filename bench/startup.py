"""Start-up: from starting the program to the first request for its first page at the
server, and to that page's load finishing (its onload handler asks the server for
/loaded/<n>). Project1 against the floor program, runs interleaved, a fresh home each run;
the floor again with each of Project1's settings added, to show what each one costs.

    python3 bench/startup.py [runs]      (7 unless told)"""

import statistics
import sys
import tempfile
import time

import benchlib  # noqa: F401
from benchlib import report
from benchlib.runs import Session

TIMEOUT = 30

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
    yield "Project1", lambda n: session.start_project1([plain(n), plain(n + 1)])
    for name, switches in FLOOR_VARIANTS:
        filled = [s.replace("{data}", tempfile.mkdtemp(dir=home)) for s in switches]
        yield name, (lambda n, filled=filled: session.start_floor([plain(n)], filled))


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    figures = {}
    with Session() as session, tempfile.TemporaryDirectory() as home:
        programs = list(starters(session, home))
        n = 0
        for _ in range(runs):
            for name, start in programs:  # interleaved, so a slow moment of the machine hits all
                n += 2
                figures.setdefault(name, []).append(measure(session, start, n))
    write(runs, figures)


def write(runs, figures):
    floor_first, floor_loaded = (statistics.median(column) for column in zip(*figures["floor"]))
    rows = []
    for name, values in figures.items():
        first, loaded = (statistics.median(column) for column in zip(*values))
        rows.append((
            name,
            f"{first * 1000:.0f} ms",
            f"{first / floor_first:.2f}",
            f"{loaded * 1000:.0f} ms",
            f"{loaded / floor_loaded:.2f}",
            f"{min(v[1] for v in values) * 1000:.0f}–{max(v[1] for v in values) * 1000:.0f} ms",
        ))
    report.write_data(
        "startup.dat", "program run first_request_s loaded_s",
        [(name.replace(" ", "_"), i, *v) for name, values in figures.items() for i, v in enumerate(values)],
    )
    text = (
        f"## Start-up\n\nCommand: `python3 bench/startup.py {runs}` (part of `bash bench/run.sh`). "
        f"Median of {runs} runs each, interleaved, each with a fresh home folder, under Xvfb; from starting the "
        "process to the server seeing the first page's request, and to the page's onload beacon. The goal is "
        "Project1 within 10 % of the floor (ratio ≤ 1.10).\n\n"
        + report.table(["program", "first request", "× floor", "page loaded", "× floor", "loaded, range"], rows)
    )
    report.write_section("startup", text)
    print(text)


if __name__ == "__main__":
    main()
