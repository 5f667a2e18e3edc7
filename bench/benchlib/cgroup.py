"""CPU of a program's whole process tree, kept in a control group of its own: the program is
started through a wrapper that moves itself into the group and then becomes the program, so
every process it starts (page and network processes, bwrap, the D-Bus proxy) is born inside
and the group's total keeps the CPU of processes that have ended since (per-process /proc
totals lose it).

cgroup v2 (`cpu.stat`, usage_usec) where a group can be made, else the v1 cpuacct hierarchy
(`cpuacct.usage`, nanoseconds); without either the readings come from /proc over the tree
that is alive at the time, and say so."""

import tempfile
import threading
import time
from pathlib import Path

from benchlib.tree import tree_cpu_seconds

_HIERARCHIES = [
    # (folder, file of the total, its unit in seconds, how the total is read)
    (Path("/sys/fs/cgroup"), "cpu.stat", 1e-6, "usage_usec"),
    (Path("/sys/fs/cgroup/unified"), "cpu.stat", 1e-6, "usage_usec"),
    (Path("/sys/fs/cgroup/cpuacct"), "cpuacct.usage", 1e-9, None),
]
SAMPLE_EVERY = 0.02


def _make_group():
    """(folder, total file, unit, key) of a new group, or None when none can be made."""
    for base, total, unit, key in _HIERARCHIES:
        if not (base / "cgroup.procs").exists():
            continue
        try:
            folder = Path(tempfile.mkdtemp(prefix="project1-bench-", dir=base))
        except OSError:
            continue
        if (folder / total).exists():
            return folder, total, unit, key
        folder.rmdir()
    return None


class CpuGroup:
    """A control group for one program run; `prefix` starts a command inside it."""

    def __init__(self):
        made = _make_group()
        self.folder, self._total, self._unit, self._key = made if made else (None, None, None, None)
        self._pid = None

    @property
    def kind(self):
        if self.folder is None:
            return "no control group could be made: /proc totals of the live tree"
        return f"control group {self.folder.parent}/… ({self._total})"

    def prefix(self):
        """The command prefix that moves the command into the group before it runs."""
        if self.folder is None:
            return []
        script = 'echo $$ > "$1/cgroup.procs" && shift && exec "$@"'
        return ["sh", "-c", script, "sh", str(self.folder)]

    def follow(self, pid):
        self._pid = pid

    def seconds(self):
        """CPU seconds the whole tree has used so far."""
        if self.folder is None:
            return sum(seconds for _, seconds in tree_cpu_seconds(self._pid).values()) if self._pid else 0.0
        text = (self.folder / self._total).read_text()
        if self._key is None:
            return int(text) * self._unit
        line = next(line for line in text.splitlines() if line.startswith(self._key + " "))
        return int(line.split()[1]) * self._unit

    def remove(self):
        """Ends whatever of the program is left in the group (a sandboxed page process can
        outlive its session's kill) and removes the group (waits a little for them)."""
        if self.folder is None:
            return
        if (self.folder / "cgroup.kill").exists():
            (self.folder / "cgroup.kill").write_text("1")
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            try:
                self.folder.rmdir()
                return
            except OSError:
                time.sleep(0.05)


class CpuTrace(threading.Thread):
    """Readings of a group's total every 20 ms, so that the CPU between any two moments of a
    run can be read afterwards."""

    def __init__(self, group):
        super().__init__(daemon=True)
        self._group = group
        self._readings = []
        self._done = threading.Event()

    def run(self):
        while not self._done.is_set():
            try:
                self._readings.append((time.monotonic(), self._group.seconds()))
            except (OSError, StopIteration):
                pass
            self._done.wait(SAMPLE_EVERY)

    def stop(self):
        self._done.set()
        self.join()

    def at(self, moment):
        """The total at a moment, interpolated between the readings around it."""
        readings = self._readings
        if not readings or moment <= readings[0][0]:
            return readings[0][1] if readings else 0.0
        for (t0, v0), (t1, v1) in zip(readings, readings[1:]):
            if t0 <= moment <= t1:
                return v0 + (v1 - v0) * (moment - t0) / (t1 - t0) if t1 > t0 else v1
        return readings[-1][1]

    def between(self, start, end):
        return self.at(end) - self.at(start)


def group_kind():
    """What the CPU figures are read from on this machine, for the results."""
    group = CpuGroup()
    kind = group.kind
    group.remove()
    return kind
