"""Moments in a running program, seen from outside it: kernel uprobes on the entry (or the
return) of functions in an executable or a library it loads, each hit stamped with
CLOCK_MONOTONIC, the clock the page server stamps requests with. Nothing is added to the
program; it needs root (or CAP_PERFMON) and a kernel with the uprobe event source.

Where the executable carries the window's code as a module that its window's process loads
from memory (the process it starts runs the walk), the visit step is probed in that module:
its bytes are read from the executable to find the step's offset, and the probe is set on
the memory file the window's process holds, as soon as it holds it."""

import ctypes
import functools
import mmap
import os
import struct
import subprocess
import tempfile
import time
from pathlib import Path

STEP_SYMBOL = "_ZN5visit11Timer1TimerERNS_13VisitControlsE"  # visit::Timer1Timer(VisitControls&)
# The window's module inside the executable, and the name of the memory file it is loaded from.
MODULE_START, MODULE_END = "project1_window_module", "project1_window_module_end"
MODULE_MEMORY = "/memfd:Project1-window"
WINDOW_PROCESS_TIMEOUT = 10

_PERF_EVENT_OPEN = 298  # x86-64
_SAMPLE_TIME = 1 << 2
_USE_CLOCKID = 1 << 25
_CLOCK_MONOTONIC = 1
_RECORD_SAMPLE = 9
_RETURN_PROBE = 1  # config bit 0 of the uprobe event source
_UPROBE_TYPE = Path("/sys/bus/event_source/devices/uprobe/type")
_DATA_PAGES = 64


class _Attr(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_uint32), ("size", ctypes.c_uint32), ("config", ctypes.c_uint64),
        ("sample_period", ctypes.c_uint64), ("sample_type", ctypes.c_uint64),
        ("read_format", ctypes.c_uint64), ("flags", ctypes.c_uint64),
        ("wakeup_events", ctypes.c_uint32), ("bp_type", ctypes.c_uint32),
        ("config1", ctypes.c_uint64), ("config2", ctypes.c_uint64),
        ("branch_sample_type", ctypes.c_uint64), ("sample_regs_user", ctypes.c_uint64),
        ("sample_stack_user", ctypes.c_uint32), ("clockid", ctypes.c_int32),
        ("sample_regs_intr", ctypes.c_uint64), ("aux_watermark", ctypes.c_uint32),
        ("sample_max_stack", ctypes.c_uint16), ("reserved", ctypes.c_uint16),
    ]


def available():
    return _UPROBE_TYPE.exists() and os.geteuid() == 0


def file_offset(path, symbol, kinds="Tt"):
    """The file offset of a symbol (code unless told): its address less its segment's address
    plus the segment's offset."""
    address = _symbol_address(path, symbol, kinds)
    headers = subprocess.run(["readelf", "-lW", str(path)], capture_output=True, text=True, check=True).stdout
    for line in headers.splitlines():
        fields = line.split()
        if fields[:1] == ["LOAD"]:
            offset, virtual, size = int(fields[1], 16), int(fields[2], 16), int(fields[5], 16)
            if virtual <= address < virtual + size:
                return address - virtual + offset
    raise RuntimeError(f"{symbol} lies in no loaded segment of {path}")


def _symbol_address(path, symbol, kinds):
    for table in (["nm"], ["nm", "-D"]):  # a program's own table, then a library's exports
        listing = subprocess.run([*table, str(path)], capture_output=True, text=True).stdout
        for line in listing.splitlines():
            fields = line.split()
            if len(fields) == 3 and fields[2] == symbol and fields[1] in kinds:
                return int(fields[0], 16)
    raise RuntimeError(f"no function {symbol} in {path}")


_MODULE_COPIES = tempfile.TemporaryDirectory(prefix="window-module-")


@functools.lru_cache(maxsize=8)
def module_copy(executable):
    """A file holding the window's module the executable carries, or None when it carries none."""
    try:
        start, end = (file_offset(executable, name, "r") for name in (MODULE_START, MODULE_END))
    except RuntimeError:
        return None
    copy = Path(_MODULE_COPIES.name) / f"{len(os.listdir(_MODULE_COPIES.name))}.so"
    with open(executable, "rb") as program:
        program.seek(start)
        copy.write_bytes(program.read(end - start))
    return copy


def module_offset(executable, symbol):
    """The offset of a function in the window's module the executable carries, or None when
    it carries no module."""
    copy = module_copy(str(executable))
    return file_offset(copy, symbol) if copy else None


def window_memory(pid, timeout=WINDOW_PROCESS_TIMEOUT):
    """(window process's pid, path of the memory file it loads the module from), once a
    process started by `pid` holds one."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for child in _children(pid):
            try:
                for fd in os.listdir(f"/proc/{child}/fd"):
                    if os.readlink(f"/proc/{child}/fd/{fd}").startswith(MODULE_MEMORY):
                        return child, f"/proc/{child}/fd/{fd}"
            except OSError:
                continue
        time.sleep(0.001)
    raise RuntimeError(f"no process of {pid} loaded the window's module within {timeout} s")


def _children(pid):
    found = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            found += Path(f"/proc/{pid}/task/{task}/children").read_text().split()
    except OSError:
        pass
    return [int(child) for child in found]


class Uprobe:
    """The hits of one function in one process, with their monotonic times."""

    def __init__(self, path, offset, pid, on_return=False):
        self._path = ctypes.create_string_buffer(os.fsencode(str(path)))
        attr = _Attr()
        attr.type = int(_UPROBE_TYPE.read_text())
        attr.size = ctypes.sizeof(_Attr)
        attr.config = _RETURN_PROBE if on_return else 0
        attr.config1 = ctypes.addressof(self._path)
        attr.config2 = offset
        attr.sample_period = 1
        attr.sample_type = _SAMPLE_TIME
        attr.flags = _USE_CLOCKID
        attr.clockid = _CLOCK_MONOTONIC
        libc = ctypes.CDLL(None, use_errno=True)
        fd = libc.syscall(_PERF_EVENT_OPEN, ctypes.byref(attr), pid, -1, -1, 0)
        if fd < 0:
            raise OSError(ctypes.get_errno(), f"perf_event_open on {path}+{offset:#x}")
        self._fd = fd
        self._page = mmap.PAGESIZE
        self._buffer = mmap.mmap(fd, self._page * (1 + _DATA_PAGES))

    def times(self):
        """The monotonic times (seconds) of the hits so far, oldest first."""
        head = struct.unpack_from("Q", self._buffer, 1024)[0]
        size = self._page * _DATA_PAGES
        data = self._buffer[self._page :]
        found, position = [], max(0, head - size)
        while position + 8 <= head:
            start = position % size
            record = bytes(data[(start + i) % size] for i in range(16))
            kind, _, length = struct.unpack_from("IHH", record)
            if kind == _RECORD_SAMPLE:
                found.append(struct.unpack_from("Q", record, 8)[0] / 1e9)
            position += max(length, 8)
        return found

    def close(self):
        if self._fd is not None:
            self._buffer.close()
            os.close(self._fd)
            self._fd = None


class StepProbe(Uprobe):
    """The visit steps of a running Project1: in its executable, or in the window's module
    its window's process loads. `where(executable)` is read before the program starts (the
    window's process is quick to its first step), `StepProbe(where, pid)` once it runs."""

    def __init__(self, where, pid):
        executable, offset, in_module = where
        if in_module:
            pid, executable = window_memory(pid)
        super().__init__(executable, offset, pid)

    @staticmethod
    def where(executable):
        """(file, offset of the step, whether it lies in the window's module) of an executable."""
        in_module = module_offset(str(executable), STEP_SYMBOL)
        if in_module is not None:
            return executable, in_module, True
        return executable, file_offset(executable, STEP_SYMBOL), False

    available = staticmethod(available)
