"""Moments in a running program, seen from outside it: kernel uprobes on the entry (or the
return) of functions in an executable or a library it loads, each hit stamped with
CLOCK_MONOTONIC, the clock the page server stamps requests with. Nothing is added to the
program; it needs root (or CAP_PERFMON) and a kernel with the uprobe event source."""

import ctypes
import mmap
import os
import struct
import subprocess
from pathlib import Path

STEP_SYMBOL = "_ZN5visit11Timer1TimerERNS_13VisitControlsE"  # visit::Timer1Timer(VisitControls&)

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


def file_offset(path, symbol):
    """The file offset of a symbol's code: its address less its segment's address plus the segment's offset."""
    address = _symbol_address(path, symbol)
    headers = subprocess.run(["readelf", "-lW", str(path)], capture_output=True, text=True, check=True).stdout
    for line in headers.splitlines():
        fields = line.split()
        if fields[:1] == ["LOAD"]:
            offset, virtual, size = int(fields[1], 16), int(fields[2], 16), int(fields[5], 16)
            if virtual <= address < virtual + size:
                return address - virtual + offset
    raise RuntimeError(f"{symbol} lies in no loaded segment of {path}")


def _symbol_address(path, symbol):
    for table in (["nm"], ["nm", "-D"]):  # a program's own table, then a library's exports
        listing = subprocess.run([*table, str(path)], capture_output=True, text=True).stdout
        for line in listing.splitlines():
            fields = line.split()
            if len(fields) == 3 and fields[2] == symbol and fields[1] in "Tt":
                return int(fields[0], 16)
    raise RuntimeError(f"no function {symbol} in {path}")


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
    """The visit steps of a running Project1."""

    def __init__(self, executable, pid):
        super().__init__(executable, file_offset(executable, STEP_SYMBOL), pid)

    available = staticmethod(available)
