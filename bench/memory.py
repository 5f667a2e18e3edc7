"""Memory: resident (RSS) and proportional (PSS) set size of the whole process tree of
Project1 over a walk at the fast pace through varied pages (plain, scripts, images, a large
DOM), sampled 4 s after each page's request; the floor program walks the same kind of
pages every 5 s at the same time, once as it is and once with Project1's WebKit settings.

    python3 bench/memory.py [pages]      (110 unless told)"""

import statistics
import sys
import tempfile
import threading
import time

import benchlib  # noqa: F401
from benchlib import plots, report
from benchlib.pages import VARIED_KINDS
from benchlib.runs import Session
from benchlib.tree import tree_memory

SAMPLE_AFTER = 4.0  # seconds after a page's request: loaded, and before the next one
CHECKPOINTS = [3, 20, 50, 100]
FLOOR_SETTINGS = ["--sandbox", "--software", "--document-viewer", "--data"]


def urls(session, first, pages):
    return [session.server.page_url(first + k, VARIED_KINDS[k % len(VARIED_KINDS)]) for k in range(pages)]


def follow(session, run, first, pages, samples):
    """Samples the tree 4 s after each of the pages first .. first + pages − 1 is requested."""
    for k in range(pages):
        requested = wait_for_page(session, first + k)
        if requested is None or not run.program.running():
            return
        time.sleep(max(0.0, requested + SAMPLE_AFTER - time.monotonic()))
        samples.append((k + 1, tree_memory(run.pid)))


def wait_for_page(session, n, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for requested, page, _ in session.server.page_requests():
            if page == n:
                return requested
        time.sleep(0.05)
    return None


def main():
    pages = int(sys.argv[1]) if len(sys.argv) > 1 else 110
    walks = {"Project1": [], "floor": [], "floor + Project1's WebKit settings": []}
    with Session() as session, tempfile.TemporaryDirectory() as data:
        project1 = session.start_project1(urls(session, 0, pages))
        floor = session.start_floor(urls(session, 2000, pages))
        tuned = session.start_floor(urls(session, 4000, pages), [*FLOOR_SETTINGS, data])
        followers = [
            threading.Thread(target=follow, args=(session, project1, 1, pages - 1, walks["Project1"])),
            threading.Thread(target=follow, args=(session, floor, 2000, pages, walks["floor"])),
            threading.Thread(target=follow, args=(session, tuned, 4000, pages, walks["floor + Project1's WebKit settings"])),
        ]
        if wait_for_page(session, 0) is None:
            raise RuntimeError("Project1 asked for no page:\n" + project1.program.output())
        session.speed_up()
        for follower in followers:
            follower.start()
        for follower in followers:
            follower.join()
        output = project1.program.output()
    write(pages, walks, output)


def shifted(samples, by):
    return [(pages + by, memory) for pages, memory in samples]


def cycle_mean(samples, last_page, measure):
    """Mean of a measure (pss_mib, anon_mib) over the cycle of page kinds that ends at last_page."""
    values = [getattr(m, measure) for shown, m in samples if last_page - len(VARIED_KINDS) < shown <= last_page]
    return statistics.mean(values) if len(values) == len(VARIED_KINDS) else None


def at(samples, pages):
    return next((memory for shown, memory in samples if shown >= pages), None)


def write(pages, walks, output):
    # Project1's walk is followed from its second page (the first is left at the click).
    walks["Project1"] = shifted(walks["Project1"], 1)
    for name, file in [("Project1", "memory-project1.dat"), ("floor", "memory-floor.dat"),
                       ("floor + Project1's WebKit settings", "memory-floor-settings.dat")]:
        report.write_data(file, "pages rss_mib pss_mib anon_mib processes",
                          [(p, m.rss_mib, m.pss_mib, m.anon_mib, m.processes) for p, m in walks[name]])
    rows = []
    for name, samples in walks.items():
        cells = [name]
        for checkpoint in CHECKPOINTS:
            memory = at(samples, checkpoint)
            cells.append(f"{memory.pss_mib:.0f} ({memory.rss_mib:.0f})" if memory else "–")
        for measure in ("pss_mib", "anon_mib"):
            early, late = cycle_mean(samples, 20, measure), cycle_mean(samples, 100, measure)
            cells.append(f"{early:.0f} → {late:.0f}" if early and late else "–")
            cells.append(f"{(late / early - 1) * 100:+.1f} %" if early and late else "–")
        cells.append(f"{max(m.pss_mib for _, m in samples):.0f}" if samples else "–")
        rows.append(cells)
    text = (
        f"## Memory\n\nCommand: `python3 bench/memory.py {pages}` (part of `bash bench/run.sh`). A walk of "
        f"{pages} pages at the fast pace, cycling plain / script (256 KiB of script that builds objects) / "
        "12 noise images / a 5000-row table, every resource at a new address. The three programs walk at the "
        "same time on one display, each over its own pages. MiB of PSS (RSS in brackets) of the whole process "
        "tree, 4 s after the page's request; anon is the tree's anonymous memory (heaps, JavaScript, "
        "buffers), which does not depend on what else runs; PSS shares the libraries out among all three programs. As memory follows the kind of page, "
        "growth compares the means of "
        "one whole cycle of kinds, pages 17–20 and 97–100. Goals: growth under 10 % from page 20 to 100, "
        "Project1 no more than the floor + 10 MB.\n\n"
        + report.table(["program"] + [f"page {c}" for c in CHECKPOINTS]
                       + ["PSS, mean 17–20 → 97–100", "growth", "anon, mean 17–20 → 97–100", "growth", "max PSS"], rows)
        + "\nBy process, PSS (RSS) in MiB after page 3 and after page 100:\n\n"
        + by_process(walks)
        + (f"\n![memory over the walk]({plots.walk_memory()})\n")
        + f"\nProject1's standard error during the walk: {output.strip().count(chr(10)) + 1 if output.strip() else 0} lines.\n"
    )
    report.write_section("memory", text)
    print(text)


def by_process(walks):
    rows = []
    for name, samples in walks.items():
        for checkpoint in (3, 100):
            memory = at(samples, checkpoint)
            if memory:
                parts = ", ".join(f"{process} {pss:.0f} ({rss:.0f})" for process, (rss, pss) in sorted(memory.by_name.items()))
                rows.append((name, checkpoint, memory.processes, parts))
    return report.table(["program", "page", "processes", "PSS (RSS) by process name"], rows)


if __name__ == "__main__":
    main()
