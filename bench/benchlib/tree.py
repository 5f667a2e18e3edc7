"""What the whole process tree of a program holds and uses: resident and proportional set
size and anonymous memory from /proc/<pid>/smaps_rollup, CPU time from /proc/<pid>/stat,
summed over the program and every process it started (web and network processes, bwrap,
xdg-dbus-proxy).

PSS divides each shared page among all the processes on the machine that map it, so it
falls when another WebKit program runs alongside, and even the private pages of a library
stop being private then. Anonymous memory (heaps, the JavaScript heap, buffers) belongs to
the process whatever else runs: it is where a leak would show, and the measure of growth."""

import os
from dataclasses import dataclass
from pathlib import Path

from harness.memory import process_tree

_TICKS = os.sysconf("SC_CLK_TCK")


@dataclass(frozen=True)
class Memory:
    rss_mib: float
    pss_mib: float
    anon_mib: float
    processes: int
    by_name: dict  # name -> (rss MiB, pss MiB)


def _name(pid):
    try:
        return Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return "?"


def _rollup_kib(pid):
    """(RSS, PSS, anonymous) in KiB of one process."""
    values = {"Rss": 0, "Pss": 0, "Anonymous": 0}
    try:
        for line in Path(f"/proc/{pid}/smaps_rollup").read_text().splitlines():
            key = line.split(":", 1)[0]
            if key in values:
                values[key] = int(line.split()[1])
    except OSError:
        pass
    return values["Rss"], values["Pss"], values["Anonymous"]


def tree_memory(pid):
    by_name = {}
    totals = [0, 0, 0]
    tree = process_tree(pid)
    for member in tree:
        member_values = _rollup_kib(member)
        totals = [total + value for total, value in zip(totals, member_values)]
        name = _name(member)
        old = by_name.get(name, (0.0, 0.0))
        by_name[name] = (old[0] + member_values[0] / 1024, old[1] + member_values[1] / 1024)
    rss, pss, anon = (total / 1024 for total in totals)
    return Memory(rss, pss, anon, len(tree), by_name)


def _cpu_seconds(pid):
    try:
        text = Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return 0.0
    fields = text[text.rindex(")") + 2 :].split()
    # utime and stime are fields 14 and 15 of stat; the list starts at field 3.
    return (int(fields[11]) + int(fields[12])) / _TICKS


def tree_cpu_seconds(pid):
    """{pid: (name, utime + stime in seconds)} of each process of the tree now."""
    return {member: (_name(member), _cpu_seconds(member)) for member in process_tree(pid)}


def cpu_used_between(before, after):
    """{process name: CPU seconds} the tree used between two readings; processes gone since
    are left out, processes started since count from zero."""
    used = {}
    for member, (name, seconds) in after.items():
        used[name] = used.get(name, 0.0) + seconds - before.get(member, (name, 0.0))[1]
    return used
