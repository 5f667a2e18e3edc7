"""The long walk of real pages: Project1, the floor with Project1's protections and the limit
(the floor with the engine settings Project1 makes for itself as well) each walk the same
distinct pages of Python's HTML documentation (Debian's python3.11-doc), served from
127.0.0.1, .2 and .3 in turn, so that each step is a visit to another site: Project1 sped up
with its button, the floors every 5 s. The memory of each whole process tree (PSS, RSS,
anonymous, and each process's share) is read 4 s after each visit's request, and the CPU of
each tree is the total of a control group of its own.

The three walk at the same time on one display, not one after another: a walk's memory is
its history, so rounds cannot be cut out of it, and three walks of 42 minutes in turn would
each meet another machine (other builds start and end over two hours); at once they meet
the same load, the same pages at the same visit and the same moment to within a few
seconds. PSS shares the libraries the three map among them, alike for all three; anonymous
memory does not depend on what else runs.

    python3 bench/longwalk.py [visits]      (500 unless told: about 45 minutes)"""

import json
import os
import statistics
import sys
import threading
import time

import benchlib  # noqa: F401
from benchlib import docs, plots, report
from benchlib.cgroup import CpuGroup, group_kind
from benchlib.runs import ENGINE_SETTINGS, PROGRAMS, PROTECTIONS, Session, program_source
from benchlib.tree import tree_memory

MARKS = [10, 50, 100, 200, 500]
SAMPLE_AFTER = 4.0  # seconds after a visit's request: the page has loaded, the next is not asked yet
VISIT_TIMEOUT = 30  # a visit not requested within this is missed
MISSED_IN_A_ROW = 3  # a program that misses this many visits in a row has stopped walking
LOAD_EVERY = 30
# Visit numbers of each program; multiples of 3, so that each visits the same host at the same visit.
BASES = {"Project1": 300000, "floor": 600000, "limit": 900000}
DATA = "longwalk.json"


def follow(sites, run, group, base, visits, samples):
    """Samples run's tree 4 s after each visit's request, visits 1 .. visits."""
    missed = 0
    for k in range(1, visits + 1):
        requested = sites.wait_for_visit(base + k, VISIT_TIMEOUT)
        if not run.program.running():
            return
        if requested is None:
            missed += 1
            if missed >= MISSED_IN_A_ROW:
                return
            continue
        missed = 0
        time.sleep(max(0.0, requested + SAMPLE_AFTER - time.monotonic()))
        try:
            memory = tree_memory(run.pid)
        except (OSError, ValueError) as error:  # one sample lost, not the walk
            print(f"visit {k}: no sample: {error}", flush=True)
            continue
        samples.append({
            "visit": k, "requested": requested, "cpu_s": round(group.seconds(), 3),
            "pss": round(memory.pss_mib, 2), "rss": round(memory.rss_mib, 2), "anon": round(memory.anon_mib, 2),
            "processes": memory.processes,
            "members": [[name, round(pss, 2), round(anon, 2)] for _, name, _, pss, anon in memory.members],
        })


def walk(visits):
    pages = docs.walk_pages(visits + 1)  # one more, so the last visit is not the program's end
    if len(pages) < visits + 1:
        raise SystemExit(f"only {len(pages)} pages under {docs.DOCS}: at most {len(pages) - 1} visits")
    samples = {name: [] for name in PROGRAMS}
    loads, groups, runs = [], {}, {}
    with Session() as session, docs.DocSites() as sites:
        try:
            for name in PROGRAMS:
                groups[name] = CpuGroup()
                urls = [sites.visit_url(BASES[name] + k, pages[k - 1]) for k in range(1, visits + 2)]
                runs[name] = session.start(name, urls, groups[name])
                if name == "Project1":
                    if sites.wait_for_visit(BASES[name] + 1, VISIT_TIMEOUT) is None:
                        raise RuntimeError("Project1 asked for no page:\n" + runs[name].program.output())
                    session.speed_up()
            followers = [threading.Thread(target=follow, args=(sites, runs[name], groups[name], BASES[name],
                                                               visits, samples[name])) for name in PROGRAMS]
            for follower in followers:
                follower.start()
            started = time.monotonic()
            while any(follower.is_alive() for follower in followers):
                loads.append((time.monotonic() - started, os.getloadavg()))
                for follower in followers:
                    follower.join(LOAD_EVERY / len(followers))
            loads.append((time.monotonic() - started, os.getloadavg()))
            output = runs["Project1"].program.output()
        finally:
            for name, run in runs.items():
                run.stop()
            for group in groups.values():
                group.remove()
    return {
        "visits": visits, "pages": pages[:visits], "samples": samples, "loads": loads,
        "cpu": group_kind(), "commit": report.COMMIT_AT_START, "date": time.strftime("%Y-%m-%d %H:%M %Z"),
        "project1": program_source(),
        "stderr_lines": len(output.splitlines()), "stderr_bytes": len(output.encode(errors="replace")),
    }


def at(samples, visit):
    return next((s for s in samples if s["visit"] == visit), None)


def around(samples, visit, measure, reach=4):
    """Median of a measure over the visits within `reach` of `visit` (memory follows the page)."""
    values = [s[measure] for s in samples if abs(s["visit"] - visit) <= reach]
    return statistics.median(values) if values else None


def marks(visits):
    return [mark for mark in MARKS if mark <= visits] + ([visits] if visits not in MARKS else [])


def mark_rows(data, measure):
    samples = data["samples"]
    rows = []
    for mark in marks(data["visits"]):
        found = {name: at(samples[name], mark) for name in PROGRAMS}
        cells = [f"visit {mark}"]
        for name in PROGRAMS:
            value = found[name]
            cells.append(f"{value[measure]:.0f} ({around(samples[name], mark, measure):.0f})" if value else "–")
        for other in ("floor", "limit"):
            pair = found["Project1"], found[other]
            cells.append(f"{pair[0][measure] - pair[1][measure]:+.0f}" if all(pair) else "–")
        rows.append(cells)
    first, last = marks(data["visits"])[0], marks(data["visits"])[-1]
    cells = [f"growth, visit {first} → {last}"]
    for name in PROGRAMS:
        early, late = at(samples[name], first), at(samples[name], last)
        cells.append(f"{(late[measure] / early[measure] - 1) * 100:+.1f} % "
                     f"({(around(samples[name], last, measure) / around(samples[name], first, measure) - 1) * 100:+.1f} %)"
                     if early and late else "–")
    rows.append(cells + ["", ""])
    return rows


def process_rows(data):
    rows = []
    for name in PROGRAMS:
        for mark in (marks(data["visits"])[0], marks(data["visits"])[-1]):
            sample = at(data["samples"][name], mark)
            if sample:
                shares = sorted(sample["members"], key=lambda member: -member[1])
                rows.append((name, mark, sample["processes"],
                             ", ".join(f"{process} {pss:.0f}" for process, pss, _ in shares if pss >= 0.5)))
    return rows


def cpu_rows(data):
    """CPU per visit over the walk from the first mark to the last, each program."""
    first, last = marks(data["visits"])[0], marks(data["visits"])[-1]
    per_visit = {}
    for name in PROGRAMS:
        early, late = at(data["samples"][name], first), at(data["samples"][name], last)
        if early and late and last > first:
            per_visit[name] = (late["cpu_s"] - early["cpu_s"]) / (last - first)
    cells = [f"CPU per visit, visit {first} → {last}"]
    cells += [f"{per_visit[name]:.3f} s" if name in per_visit else "–" for name in PROGRAMS]
    for other in ("floor", "limit"):
        cells.append(f"× {per_visit['Project1'] / per_visit[other]:.2f}" if {"Project1", other} <= per_visit.keys() else "–")
    return [cells]


def load_text(data):
    values = [load for _, load in data["loads"]]
    if not values:
        return "no load readings"
    ones = [one for one, _, _ in values]
    return (f"load average (1/5/15 min) {'/'.join(f'{v:.1f}' for v in values[0])} at the start and "
            f"{'/'.join(f'{v:.1f}' for v in values[-1])} at the end; the 1-minute figure, read every "
            f"{LOAD_EVERY} s, ranged {min(ones):.1f}–{max(ones):.1f} (median {statistics.median(ones):.1f}) on "
            f"{os.cpu_count()} cores")


def write(data):
    visits = data["visits"]
    for name in PROGRAMS:
        report.write_data(f"longwalk-{name.lower()}.dat", "visit pss_mib rss_mib anon_mib processes cpu_s",
                          [(s["visit"], s["pss"], s["rss"], s["anon"], s["processes"], s["cpu_s"])
                           for s in data["samples"][name]])
    header = ["", *PROGRAMS, "Project1 − floor", "Project1 − limit"]
    settings = " ".join(f"{key}={value}" for key, value in ENGINE_SETTINGS.items())
    plot = plots.long_walk_memory()
    text = (
        f"## The long walk of real pages\n\nCommand: `bash bench/longwalk.sh {visits}` (`bash bench/run.sh "
        f"--long` runs it with the rest; `bash bench/run.sh` alone keeps the section of the latest walk). "
        f"{visits} distinct pages of Python's HTML documentation (Debian's python3.11-doc), the same pages in "
        f"the same order for each program, from {', '.join(docs.HOSTS)} in turn, so each step is a visit to "
        "another site. Project1 is sped up with its button; the floor (`Floor "
        f"{' '.join(PROTECTIONS)}`) and the limit (the same, with `{settings}`: the settings Project1 makes "
        "for itself) load the next page every 5 s. The three walk at the same time on one display: a walk's "
        "memory is its history, so it cannot be cut into rounds, and at once the three meet the same load. "
        "MiB of the whole process tree 4 s after the visit's request; in brackets the median of the nine "
        "visits around the mark, as memory follows the page shown. PSS shares the libraries the three "
        "programs map among them; anonymous memory (heaps, JavaScript, buffers) does not depend on what "
        f"else runs. CPU: {data['cpu']}. Machine: {load_text(data)}.\n\n"
        "Tree PSS:\n\n"
        + report.table(header, mark_rows(data, "pss"))
        + "\nTree anonymous memory:\n\n"
        + report.table(header, mark_rows(data, "anon"))
        + "\n" + report.table(["", *PROGRAMS, "Project1 / floor", "Project1 / limit"], cpu_rows(data))
        + "\nPSS of each process (MiB, largest first) at the first and the last mark:\n\n"
        + report.table(["program", "visit", "processes", "PSS by process"], process_rows(data))
        + "\nVisits sampled: "
        + ", ".join(f"{name} {len(data['samples'][name])} of {visits}" for name in PROGRAMS)
        + f". Project1's standard error over the walk: {data['stderr_lines']} lines, {data['stderr_bytes']} bytes.\n"
        + (f"\n![memory over the long walk of real pages]({plot})\n" if plot else "")
    )
    report.write_section("longwalk", text)
    print(text)


def main():
    visits = int(sys.argv[1]) if len(sys.argv) > 1 else 500
    if not docs.available():
        raise SystemExit(f"The documentation is missing under {docs.DOCS}: run bench/prepare.sh")
    data = walk(visits)
    report.RESULTS.mkdir(exist_ok=True)
    (report.RESULTS / DATA).write_text(json.dumps(data, separators=(",", ":")))
    write(data)


if __name__ == "__main__":
    main()
