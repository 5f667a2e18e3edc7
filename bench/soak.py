"""The long walk: Project1 at the fast pace for a given number of minutes over pages that
are slow, fail (refused, 404, 500, never finishing) or fight back (alert loop, pop-ups, a
download). Every step must come on time, nothing may stall or crash, memory must stay flat.

    python3 bench/soak.py [minutes]      (bash bench/soak.sh sets up and builds first)"""

import math
import statistics
import sys
import time

import benchlib  # noqa: F401  (puts the e2e harness on the path)
from benchlib import pace, plots, report
from benchlib.pages import HARD_KINDS, VARIED_KINDS
from benchlib.runs import Session
from benchlib.tree import tree_memory
from harness.case import BOX_TITLE

# Each hard page between two ordinary ones, so the step after each is timed on its own.
CYCLE = [kind for hard in HARD_KINDS for kind in (hard, VARIED_KINDS[HARD_KINDS.index(hard) % len(VARIED_KINDS)])]
MAX_LINKS = 1001
STALL_AFTER = 6.0  # no step for this long past its due time is a stall
MEMORY_EVERY = 5.0
LATE_MS = 500  # a step this far off is not on time


def kinds_for(links):
    return ["plain", "plain"] + [CYCLE[i % len(CYCLE)] for i in range(links - 2)]


def walk(session, kinds):
    urls = [session.server.page_url(n, kind) for n, kind in enumerate(kinds)]
    run = session.start_project1(urls, probe_steps=True)
    if not session.wait_for_pages(1, 30):
        raise RuntimeError("Project1 asked for no page within 30 s:\n" + run.program.output())
    session.speed_up()
    memory, stalls = [], []
    started = time.monotonic()
    deadline = started + len(kinds) * pace.FAST_WAIT + 60
    last_sample = 0.0
    reachable = len(kinds) - kinds.count("refused")
    while run.program.running() and time.monotonic() < deadline:
        steps = run.step_times()
        now = time.monotonic()
        if len(steps) > len(kinds) or walked_without_probe(session, run, reachable, now):
            break
        if steps and now - steps[-1] > STALL_AFTER + pace.FAST_WAIT and (not stalls or stalls[-1][0] != len(steps)):
            stalls.append((len(steps), now - steps[-1]))
        if now - last_sample >= MEMORY_EVERY:
            last_sample = now
            sample = tree_memory(run.pid)
            pages = len(session.server.page_requests())
            memory.append(
                (now - started, pages, len(steps), sample.rss_mib, sample.pss_mib, sample.anon_mib, sample.processes)
            )
        time.sleep(0.2)
    ending = finish(session, run)
    return run, memory, stalls, ending


def walked_without_probe(session, run, reachable, now):
    """Without the step probe (not root), the walk is over a step after the last page request."""
    requests = session.server.page_requests()
    return run.probe is None and len(requests) >= reachable and now - requests[-1][0] > pace.FAST_WAIT + 1


def finish(session, run):
    """Dismisses the end box and waits for the exit: (box shown, exit code)."""
    if not run.program.running():
        return False, run.program.wait(0)
    box = session.desktop.wait_for_window(BOX_TITLE, 15)
    if box is None:
        return False, None
    session.desktop.press_key(box, "Return")
    return True, run.program.wait(15)


def by_kind(program, server, kinds):
    """Rows of the error of the step that leaves each kind of page, program and server side."""
    rows = []
    program_groups, server_groups = _group(program, kinds), _group(server, kinds)
    for kind in sorted(program_groups.keys() | server_groups.keys()):
        cells = [kind]
        for groups in (program_groups, server_groups):
            values = groups.get(kind, [])
            median, largest, _ = report.error_summary(values) if values else (float("nan"),) * 3
            cells += [len(values), report.ms(median), report.ms(largest)]
        rows.append(cells)
    return rows


def _group(errors, kinds):
    # The error at page n is that of the step leaving page n - 1.
    groups = {}
    for n, error in errors:
        groups.setdefault(kinds[n - 1], []).append(error)
    return groups


def memory_blocks(memory, seconds):
    """(start s, mean RSS, mean PSS, mean anon, most processes, length s) of whole blocks of the
    walk from page 20 on, counted back from its end; memory follows the kind of page, so single
    samples jump."""
    samples = [sample for sample in memory if sample[1] >= 20]
    blocks = []
    end = samples[-1][0] if samples else 0
    while samples and end - seconds >= samples[0][0] - 1:
        inside = [sample for sample in samples if end - seconds < sample[0] <= end]
        means = [sum(sample[column] for sample in inside) / len(inside) for column in (3, 4, 5)]
        blocks.insert(0, (end - seconds, *means, max(sample[6] for sample in inside), seconds))
        end -= seconds
    return blocks


def summarise(session, minutes, kinds, run, memory, stalls, ending):
    output = run.program.output()
    steps = run.step_times()
    requested = pace.first_requests(session.server.page_requests())
    server = pace.server_errors(requested)
    program = pace.program_errors(steps)
    server_drift = pace.drift(requested)
    program_drift = pace.program_drift(steps)
    report.write_data("soak-memory.dat", "seconds pages steps rss_mib pss_mib anon_mib processes", memory)
    report.write_data("soak-intervals.dat", "step program_error_ms", program)
    box_shown, exit_code = ending
    late = [(n, e) for n, e in program if abs(e) > LATE_MS]
    late_server = [(n, e) for n, e in server if abs(e) > LATE_MS]
    blocks = memory_blocks(memory, 300 if minutes >= 15 else 60)
    first, final = (blocks[0], blocks[-1]) if blocks else (None, None)
    growth = lambda column: (final[column] / first[column] - 1) * 100 if first else float("nan")
    rows = [
        ("length", f"{minutes} min asked, {(memory[-1][0] if memory else 0) / 60:.1f} min walked"),
        ("links", f"{len(kinds)} ({', '.join(f'{k} {kinds.count(k)}' for k in sorted(set(kinds)))})"),
        ("visit steps (program, uprobe)", f"{len(steps)} of {len(kinds) + 1}" if steps else "not measured"),
        ("pages requested (server)", f"{len(requested)} of {len(kinds) - kinds.count('refused')} reachable"),
        ("step error, program side", _summary(program)),
        ("step error, server side", _summary(server)),
        ("steps off by more than 0.5 s", f"program {len(late)}, server {len(late_server)}"),
        ("drift at the last step", _last_drift(program_drift, server_drift)),
        ("stalls (no step 6 s past due)", str(len(stalls)) + (f": {stalls}" if stalls else "")),
        ("end box shown, exit code", f"{box_shown}, {exit_code}"),
        ("page processes stopped for their memory", str(output.count("used too much memory"))),
        ("page process crashes", str(output.count("crashed"))),
        ("stray requests (pop-ups)", str(len(session.server.stray_requests()))),
        ("largest sample", _largest(memory)),
        ("growth, first block after page 20 → last block",
         f"RSS {growth(1):+.1f} %, PSS {growth(2):+.1f} %, anon {growth(3):+.1f} %"),
    ]
    plot = plots.soak_memory()
    text = (
        f"## Long walk (soak)\n\nCommand: `bash bench/soak.sh {minutes}`. Fast pace over a repeating cycle of "
        "pages; a hard page (slow 3 s, slower 8 s, 404, 500, connection refused, never-finishing, alert loop, "
        "window.open, download) between ordinary ones (plain, script, images, large DOM). Program side: "
        "a uprobe on the visit step, CLOCK_MONOTONIC; server side: request arrival; a refused page's step "
        "is timed over two steps on the server side. Memory of the whole tree every 5 s; anonymous memory (heaps, "
        "JavaScript, buffers) is the measure of growth, as PSS moves with whatever else on the machine maps the "
        "same libraries.\n\n"
        + report.table(["", ""], rows)
        + "\nMemory of the tree, mean of each block of the walk from page 20 on, MiB:\n\n"
        + report.table(["minutes", "RSS", "PSS", "anon", "processes"],
                       [(f"{b[0] / 60:.0f}–{(b[0] + b[5]) / 60:.0f}", f"{b[1]:.0f}", f"{b[2]:.0f}", f"{b[3]:.0f}", b[4])
                        for b in blocks])
        + "\nError of the step that leaves each kind of page (server side: the next page's request less the "
        "one before; after a refused page, over two steps):\n\n"
        + report.table(
            ["page left", "program steps", "median abs", "max abs", "server steps", "median abs", "max abs"],
            by_kind(program, server, kinds),
        )
        + (f"\n![memory over the long walk]({plot})\n" if plot else "")
    )
    report.write_section("soak", text)
    print(text)


def _summary(errors):
    if not errors:
        return "not measured"
    median, largest, signed = report.error_summary([e for _, e in errors])
    return f"median abs {median:.1f} ms, max abs {largest:.1f} ms, median {signed:+.1f} ms ({len(errors)} steps)"


def _last_drift(program_drift, server_drift):
    parts = []
    if program_drift:
        parts.append(f"program {program_drift[-1][1]:+.1f} ms after {program_drift[-1][0] - 1} steps")
    if server_drift:
        parts.append(f"server {server_drift[-1][1]:+.1f} ms after {server_drift[-1][0] - 1} steps")
    return ", ".join(parts) or "not measured"


def _largest(memory):
    if not memory:
        return "not measured"
    return ", ".join(f"{name} {max(sample[column] for sample in memory):.0f} MiB"
                     for name, column in [("RSS", 3), ("PSS", 4), ("anon", 5)])


def main():
    minutes = float(sys.argv[1]) if len(sys.argv) > 1 else 30
    links = min(MAX_LINKS, math.ceil(minutes * 60 / pace.FAST_WAIT) + 2)
    kinds = kinds_for(links)
    with Session() as session:
        run, memory, stalls, ending = walk(session, kinds)
        shown = int(minutes) if minutes == int(minutes) else minutes
        summarise(session, shown, kinds, run, memory, stalls, ending)


if __name__ == "__main__":
    main()
