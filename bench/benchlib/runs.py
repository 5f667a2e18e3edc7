"""One benchmark session: the harness's virtual display and a page server of ours, and in
it Project1 (from a folder of its own beside its linki.ini, as the e2e tests start it) or
the floor program, each with a fresh home folder."""

import contextlib
import os
import time
from pathlib import Path

from benchlib.pages import BenchServer, link_list
from benchlib.steps import StepProbe
from harness.case import MAIN_WINDOW_TITLE, SPEED_UP_BUTTON
from harness.desktop import Desktop
from harness.display import VirtualDisplay
from harness.program import Program, ProgramFolder

WINDOW_TIMEOUT = 20
# The floor with exactly Project1's protections: the web process sandbox, the document-viewer
# cache model, hardware acceleration never.
PROTECTIONS = ("--sandbox", "--document-viewer", "--software")
# What Project1 sets in its own environment for WebKit and GTK before they start: no DMA-BUF
# renderer, classic scroll bars. The floor with these as well is the limit: the bare engine
# doing Project1's visits.
ENGINE_SETTINGS = {"WEBKIT_DISABLE_DMABUF_RENDERER": "1", "GTK_OVERLAY_SCROLLING": "0"}
# The programs a comparison names: Project1, the floor with its protections, and the limit.
PROGRAMS = ("Project1", "floor", "limit")


def build_folder():
    return Path(os.environ.get("BENCH_BUILD", Path(__file__).resolve().parents[2] / "build-bench"))


def program_source():
    """Which Project1 the benchmarks run, for the results: the bench build's, or the one
    PROJECT1 names (a build of another commit, to measure it with these benchmarks)."""
    named = os.environ.get("PROJECT1")
    if named and Path(named).resolve() != (build_folder() / "Project1").resolve():
        return f"Project1 was `{named}`, not the bench build's."
    return "Project1 was the bench build of that commit."


class Run:
    """A started program: its process, the monotonic time it was started at, its folder."""

    def __init__(self, program, folder, started_at, probe=None):
        self.program = program
        self.folder = folder
        self.started_at = started_at
        self.probe = probe

    @property
    def pid(self):
        return self.program.pid

    def step_times(self):
        return self.probe.times() if self.probe else []

    def stop(self):
        """Ends the program and removes its folder; a second call does nothing."""
        if self.probe:
            self.probe.close()
            self.probe = None
        if self.folder is not None:
            self.program.stop()
            self.folder.cleanup()
            self.folder = None


class _FloorProgram(Program):
    def __init__(self, folder, display_name, arguments, prefix=(), environment=None):
        super().__init__(folder, display_name, environment=environment)
        self._command = [*prefix, str(build_folder() / "bench" / "Floor"), *arguments]


class Session:
    def __init__(self):
        os.environ.setdefault("PROJECT1", str(build_folder() / "Project1"))
        self._stack = contextlib.ExitStack()

    def __enter__(self):
        self.display = self._stack.enter_context(VirtualDisplay())
        self.server = self._stack.enter_context(BenchServer())
        self.desktop = Desktop(self.display.name)
        return self

    def __exit__(self, *exc):
        self._stack.close()

    def _started(self, program, folder, probe_steps, group=None):
        where = StepProbe.where(folder.executable) if probe_steps and StepProbe.available() else None
        started_at = time.monotonic()
        program.start()
        if group is not None:
            group.follow(program.pid)
        probe = StepProbe(where, program.pid) if where else None
        run = Run(program, folder, started_at, probe)
        self._stack.callback(run.stop)
        return run

    def start_project1(self, urls, probe_steps=False, group=None, prefix=()):
        """Project1 on `urls`; inside `group` (a CpuGroup) when one is given, and through the
        command `prefix` (a profiler, say) when one is."""
        folder = ProgramFolder()
        folder.write_link_list(link_list(urls))
        prefix = [*(group.prefix() if group else ()), *prefix]
        return self._started(Program(folder, self.display.name, prefix=prefix), folder, probe_steps, group)

    def start_floor(self, urls, switches=(), group=None, environment=None):
        folder = ProgramFolder()
        prefix = group.prefix() if group else ()
        program = _FloorProgram(folder, self.display.name, [*switches, *urls], prefix, environment)
        return self._started(program, folder, False, group)

    def start(self, program, urls, group=None, switches=()):
        """One of PROGRAMS on `urls`; the floor programs with their protections (and `switches`)."""
        if program not in PROGRAMS:
            raise ValueError(f"no program {program}")
        if program == "Project1":
            return self.start_project1(urls, group=group)
        environment = ENGINE_SETTINGS if program == "limit" else None
        return self.start_floor(urls, [*PROTECTIONS, *switches], group, environment)

    def speed_up(self):
        """Clicks "Jeszcze szybciej >>" in Project1's window; the monotonic time of the click."""
        window = self.desktop.wait_for_window(MAIN_WINDOW_TITLE, WINDOW_TIMEOUT)
        if window is None:
            raise RuntimeError("Project1's window did not show")
        x, y, _, _ = self.desktop.geometry(window)
        left, top, width, height = SPEED_UP_BUTTON
        clicked_at = time.monotonic()
        self.desktop.click(x + left + width // 2, y + top + height // 2)
        return clicked_at

    def wait_for_pages(self, count, timeout):
        deadline = time.monotonic() + timeout
        while len(self.server.page_requests()) < count and time.monotonic() < deadline:
            time.sleep(0.01)
        return self.server.page_requests()
