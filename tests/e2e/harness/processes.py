"""The program's two processes as the tests see them: the keeper, whose process id the test
started, and the window's process, its child; and which signals a process blocks."""

import signal
import time
from pathlib import Path

SESSION_END = (signal.SIGTERM, signal.SIGHUP, signal.SIGINT)


def children(pid):
    try:
        return [int(child) for child in Path(f"/proc/{pid}/task/{pid}/children").read_text().split()]
    except OSError:
        return []


def window_process(keeper, timeout, other_than=None):
    """The keeper's child other than `other_than`, once there is one; None after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        found = [child for child in children(keeper) if child != other_than]
        if found:
            return found[0]
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.005)


def alive(pid):
    """Whether the process runs (a zombie, dead but not yet waited for, does not)."""
    try:
        state = Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return False
    return state[state.rindex(")") + 2] != "Z"


def blocks_session_end(pid):
    """Whether the process's main thread blocks SIGTERM, SIGHUP and SIGINT."""
    try:
        status = Path(f"/proc/{pid}/status").read_text()
    except OSError:
        return False
    blocked = int(next(line for line in status.splitlines() if line.startswith("SigBlk:")).split()[1], 16)
    return all(blocked & (1 << (number - 1)) for number in SESSION_END)
