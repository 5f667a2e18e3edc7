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
    members: tuple = ()  # (pid, name, rss MiB, pss MiB, anon MiB) of each process


def _stat_fields(pid):
    """The fields of /proc/<pid>/stat after the command name, or None when the process is gone
    (read as bytes: a name need not be UTF-8)."""
    try:
        text = Path(f"/proc/{pid}/stat").read_bytes()
    except OSError:
        return None
    # The command name sits in parentheses and may hold spaces: the fields follow the last ")".
    return text[text.rindex(b")") + 2 :].split()


def _name(pid):
    try:
        return Path(f"/proc/{pid}/comm").read_bytes().decode(errors="replace").strip()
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
    members = []
    totals = [0, 0, 0]
    tree = process_tree(pid)
    for member in tree:
        member_values = _rollup_kib(member)
        totals = [total + value for total, value in zip(totals, member_values)]
        name = _name(member)
        old = by_name.get(name, (0.0, 0.0))
        by_name[name] = (old[0] + member_values[0] / 1024, old[1] + member_values[1] / 1024)
        members.append((member, name, *(value / 1024 for value in member_values)))
    rss, pss, anon = (total / 1024 for total in totals)
    return Memory(rss, pss, anon, len(tree), by_name, tuple(members))


def _cpu_seconds(pid):
    fields = _stat_fields(pid)
    if fields is None:
        return 0.0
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


def _voluntary_switches(pid, tid):
    try:
        for line in Path(f"/proc/{pid}/task/{tid}/status").read_bytes().splitlines():
            if line.startswith(b"voluntary_ctxt_switches:"):
                return int(line.split()[1])
    except OSError:
        pass
    return None


def tree_wakeups(pid):
    """{(pid, tid): (process name, voluntary context switches so far)} of every thread of the
    tree now. A thread switches out of its own will when it sleeps, so each of these is one
    wakeup of it; a preemption is not counted."""
    found = {}
    for member in process_tree(pid):
        name = _name(member)
        try:
            threads = os.listdir(f"/proc/{member}/task")
        except OSError:
            continue
        for tid in threads:
            count = _voluntary_switches(member, tid)
            if count is not None:
                found[(member, int(tid))] = (name, count)
    return found


def wakeups_between(before, after):
    """{process name: wakeups} of the tree between two readings; threads started since count
    from zero, threads ended since are left out."""
    used = {}
    for thread, (name, count) in after.items():
        used[name] = used.get(name, 0) + count - before.get(thread, (name, 0))[1]
    return used
