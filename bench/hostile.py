"""The hostile walk: Project1 at the fast pace over pages that each hold their page process
(alert and confirm loops, a script that never yields, a page allocating without end, pop-ups,
a download, a page that never finishes, a script making 1000 frames each from a server of their
own, 300 frames sent to new addresses every 20 ms), one after another. For every visit step, the time
from the step (a uprobe on it, CLOCK_MONOTONIC) to the server's first sight of that page's
request; the goal is under 50 ms whatever the page before did. The page processes' memory is
sampled every 20 ms: the largest any reached is the memory ceiling's figure.

    python3 bench/hostile.py [pages]      (120 unless told; needs root for the uprobe)"""

import statistics
import sys
import threading
import time
import urllib.request

import benchlib  # noqa: F401  (puts the e2e harness on the path)
from benchlib import report
from benchlib.pages import HOSTILE_KINDS
from benchlib.runs import Session
from benchlib.tree import tree_memory
from harness.case import BOX_TITLE
from harness.memory import process_tree
from harness.walk_timing import FAST_WAIT

ON_TIME_MS = 50
MEMORY_EVERY = 0.02
TREE_EVERY = 5.0
PAGE_PROCESS = "WebKitWebProces"


def ceiling_mib():
    with open("/proc/meminfo") as meminfo:
        total_kib = int(next(line for line in meminfo if line.startswith("MemTotal")).split()[1])
    return min(1536, total_kib // 4 // 1024)


def kinds_for(pages):
    return ["plain", "plain"] + [HOSTILE_KINDS[i % len(HOSTILE_KINDS)] for i in range(pages - 2)]


def page_process_rss_mib(pid):
    """{pid: RSS in MiB} of the page processes in the tree of pid."""
    found = {}
    for member in process_tree(pid):
        try:
            with open(f"/proc/{member}/comm") as comm:
                if comm.read().strip() != PAGE_PROCESS:
                    continue
            with open(f"/proc/{member}/statm") as statm:
                found[member] = int(statm.read().split()[1]) * 4096 / 2**20
        except OSError:
            continue
    return found


class MemoryWatch(threading.Thread):
    """The largest RSS each page process reached, sampled every 20 ms."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid = pid
        self.largest = {}
        self.stop = threading.Event()

    def run(self):
        while not self.stop.wait(MEMORY_EVERY):
            for member, mib in page_process_rss_mib(self.pid).items():
                self.largest[member] = max(self.largest.get(member, 0.0), mib)


class ServerProbe(threading.Thread):
    """The server's own answer time to a request of ours every 0.5 s, on a new connection each
    time, so that a page never asked for can be told from a server that did not answer."""

    def __init__(self, url):
        super().__init__(daemon=True)
        self.url = url
        self.longest_ms = 0.0
        self.failures = 0
        self.stop = threading.Event()

    def run(self):
        while not self.stop.wait(0.5):
            began = time.monotonic()
            try:
                urllib.request.urlopen(self.url, timeout=5).read()
                self.longest_ms = max(self.longest_ms, (time.monotonic() - began) * 1000)
            except OSError:
                self.failures += 1


def walk(session, kinds):
    urls = [session.server.page_url(n, kind) for n, kind in enumerate(kinds)]
    run = session.start_project1(urls, probe_steps=True)
    if run.probe is None:
        raise RuntimeError("the visit-step uprobe is not available (root and uprobes are needed)")
    if not session.wait_for_pages(1, 30):
        raise RuntimeError("Project1 asked for no page within 30 s:\n" + run.program.output())
    watch = MemoryWatch(run.pid)
    watch.start()
    server_probe = ServerProbe(session.server.url("/alive"))
    server_probe.start()
    session.speed_up()
    tree, last_tree = [], 0.0
    deadline = time.monotonic() + len(kinds) * FAST_WAIT + 60
    while run.program.running() and time.monotonic() < deadline and len(run.step_times()) <= len(kinds):
        if time.monotonic() - last_tree >= TREE_EVERY:
            last_tree = time.monotonic()
            tree.append((len(session.server.page_requests()), tree_memory(run.pid)))
        time.sleep(0.2)
    steps = run.step_times()
    box = session.desktop.wait_for_window(BOX_TITLE, 15)
    if box is not None:
        session.desktop.press_key(box, "Return")
    exit_code = run.program.wait(15)
    for thread in (watch, server_probe):
        thread.stop.set()
        thread.join()
    return run, steps, watch.largest, tree, (box is not None, exit_code), server_probe


def delays(session, steps, kinds):
    """[(n, ms from the step of page n to its first request)] for every page that was asked for."""
    first = {}
    for when, n, _ in session.server.page_requests():
        first.setdefault(n, when)
    return [(n, (first[n] - steps[n]) * 1000) for n in range(min(len(steps), len(kinds))) if n in first]


def summary(values):
    if not values:
        return ["–"] * 4
    ordered = sorted(values)
    p95 = ordered[min(len(ordered) - 1, int(0.95 * len(ordered)))]
    return [f"{statistics.median(values):.1f} ms", f"{p95:.1f} ms", f"{max(values):.1f} ms",
            str(sum(1 for v in values if v > ON_TIME_MS))]


def main():
    pages = int(sys.argv[1]) if len(sys.argv) > 1 else 120
    kinds = kinds_for(pages)
    load_before = report.load_triple()
    with Session() as session:
        run, steps, largest, tree, (box_shown, exit_code), server_probe = walk(session, kinds)
        measured = delays(session, steps, kinds)
        output = run.program.output()
        urls = [session.server.page_url(n, kind) for n, kind in enumerate(kinds)]
    load_after = report.load_triple()
    by_left = {}
    for n, ms in measured:
        if n >= 1:
            by_left.setdefault(kinds[n - 1], []).append(ms)
    # The first step comes at start, before any page process runs; start-up has its own benchmark.
    rows = [["the first, at start", 1 if measured and measured[0][0] == 0 else 0,
             *summary([ms for n, ms in measured if n == 0])],
            ["every later step", len(by_left_all := [ms for n, ms in measured if n >= 1]), *summary(by_left_all)]]
    rows += [[f"after {kind}", len(values), *summary(values)] for kind, values in sorted(by_left.items())]
    asked_for = {n for n, _ in measured}
    never = [f"page {n} after {kinds[n - 1]}" for n in range(1, min(len(steps), len(kinds))) if n not in asked_for]
    hogs = kinds.count("memory-hog")
    stopped = output.count("used too much memory")
    network_stopped = output.count("network process was slow to answer")
    stilled = [line for line in output.splitlines() if "its scripts are stopped" in line]
    stilled_kinds = [kinds[n] for n, url in enumerate(urls) if any(f" {url}, " in line for line in stilled)]
    largest_mib = max(largest.values(), default=0.0)
    after_20 = [memory for n, memory in tree if n >= 20]
    anon = f"{after_20[0].anon_mib:.0f} → {after_20[-1].anon_mib:.0f} MiB" if len(after_20) >= 2 else "not measured"
    text = (
        f"## Hostile walk\n\nCommand: `python3 bench/hostile.py {pages}` (after `bash bench/prepare.sh`; "
        "root, for the uprobe). Fast pace over pages that each hold their page process, one after another: "
        f"{', '.join(HOSTILE_KINDS)}. From each visit step (uprobe on `visit::Timer1Timer`, CLOCK_MONOTONIC) "
        f"to the server's first sight of that page's request. Goal: every request within {ON_TIME_MS} ms of its "
        "step. The page processes' RSS is sampled every 20 ms; the memory ceiling is "
        f"the smaller of 1.5 GiB and a quarter of the machine's memory ({ceiling_mib()} MiB here).\n\n"
        + report.table(["steps", "count", "median", "95th percentile", "max", f"over {ON_TIME_MS} ms"], rows)
        + "\n"
        + report.table(["", ""], [
            ("pages", f"{len(kinds)}, visit steps seen {len(steps)}"),
            ("steps whose page the server never saw", ", ".join(never) or "none"),
            ("the server's answer to a probe of ours every 0.5 s, longest; probes unanswered",
             f"{server_probe.longest_ms:.0f} ms; {server_probe.failures}"),
            ("memory hogs stopped (lines on standard error)", f"{stopped} of {hogs}"),
            ("network processes stopped for being slow to answer (lines on standard error)",
             f"{network_stopped}, with {kinds.count('frame-storm')} frame-storm pages"),
            ("pages whose scripts were stopped for burying it (lines on standard error), by kind",
             f"{len(stilled)}: {', '.join(stilled_kinds) or 'none'}"),
            ("largest page process seen (RSS)", f"{largest_mib:.0f} MiB, ceiling {ceiling_mib()} MiB"),
            ("anonymous memory of the tree, page 20 → end", anon),
            ("end box shown, exit code", f"{box_shown}, {exit_code}"),
            ("machine load (1, 5, 15 min), before → after", f"{load_before} → {load_after}"),
        ])
    )
    report.write_section("hostile", text)
    print(text)


if __name__ == "__main__":
    main()
