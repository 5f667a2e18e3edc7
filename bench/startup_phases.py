"""Where start-up time goes: Project1 and the floor started behind a gate (a shell waiting
on a FIFO, then exec), uprobes attached while they wait, so every moment from the first
instruction on is seen; time zero is the opening of the gate. Medians of several runs.

    python3 bench/startup_phases.py [runs]      (7 unless told)"""

import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import benchlib  # noqa: F401
from benchlib import report, steps
from benchlib.runs import Session, build_folder
from harness.program import Program, ProgramFolder, executable_under_test

TIMEOUT = 30
LONG_LIST = "Project1, 1001 links of 2047 characters"


def library(executable, name):
    """The file of a library the executable (or the window's module it carries) loads, e.g.
    libgtk-3.so.0."""
    for loader in (executable, steps.module_copy(str(executable))):
        listing = subprocess.run(["ldd", str(loader)], capture_output=True, text=True).stdout if loader else ""
        for line in listing.splitlines():
            fields = line.split()
            if fields and fields[0] == name:
                return os.path.realpath(fields[2])
    raise RuntimeError(f"{executable} does not load {name}")


def moments(executable, own):
    """(label, file, symbol, on return, in the window's process) of the moments to see; `own`
    are the program's own. Where the executable carries the window's code as a module, every
    moment but `main` happens in the window's process, and the own ones in the module."""
    gtk = library(executable, "libgtk-3.so.0")
    webkit = library(executable, "libwebkit2gtk-4.1.so.0")
    module = steps.module_copy(str(executable))
    window = module is not None
    return [
        ("main", executable, "main", False, False),
        ("GTK initialised", gtk, "gtk_init_check", True, window),
        *[(label, module or executable, symbol, on_return, window) for label, symbol, on_return in own],
        ("web view created", webkit, "webkit_web_view_new_with_context", False, window),
        ("load requested", webkit, "webkit_web_view_load_request", False, window),
        ("load requested by address (Project1: the blank load that starts the page process)", webkit,
         "webkit_web_view_load_uri", False, window),
    ]


PROJECT1_OWN = [
    ("sandbox trial: started", "_ZN8platform12SandboxTrialC1Ev", False),
    ("window: TForm1 entered", "_ZN6window6TForm1C1ERN8platform12TApplicationERNS1_7ToolkitERNS1_7TRandomE", False),
    ("sandbox trial: verdict asked for", "_ZN8platform12SandboxTrial7VerdictB5cxx11Ev", False),
    ("sandbox trial: verdict known", "_ZN8platform12SandboxTrial7VerdictB5cxx11Ev", True),
    ("WebKit context: entered",
     "_ZN8platform13WebKitContextC1ESt8optionalINSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEE", False),
    ("window: style sheet", "_ZN8platform9FormStyleC1ERKNS_5TFormE", False),
    ("link list read", "_ZN9linkstore12LoadLinkListEv", True),
    ("FormCreate returned", "_ZN6window6TForm110FormCreateEv", True),
    ("first visit step", steps.STEP_SYMBOL, False),
    ("main loop", "_ZN8platform10GtkToolkit14RunUntilClosedERNS_5TFormE", False),
]
FLOOR_OWN = []


class GatedProgram(Program):
    """A program that waits at a FIFO before it becomes itself, so probes can be set first."""

    def __init__(self, folder, display_name, command):
        super().__init__(folder, display_name)
        self.gate = folder.root / "gate"
        os.mkfifo(self.gate)
        self._command = ["/bin/sh", "-c", 'read go < "$0"; exec "$@"', str(self.gate), *command]

    def open_gate(self):
        with open(self.gate, "w") as gate:
            opened_at = time.monotonic()
            gate.write("go\n")
        return opened_at


def one_run(session, command_for, executable, points, n):
    module = steps.module_copy(str(executable))  # the file the window's own moments are found in
    folder = ProgramFolder()
    try:
        command = command_for(folder, n)
        program = GatedProgram(folder, session.display.name, command)
        program.start()
        probes = [(label, steps.Uprobe(path, offset, program.pid, on_return))
                  for label, path, offset, on_return, in_window in points if not in_window]
        opened_at = program.open_gate()
        in_window = [point for point in points if point[4]]
        if in_window:  # as soon as the window's process holds its module: earlier moments go unseen
            window, memory = steps.window_memory(program.pid)
            probes += [(label, steps.Uprobe(memory if path == module else path, offset, window, on_return))
                       for label, path, offset, on_return, _ in in_window]
        deadline = time.monotonic() + TIMEOUT
        while n not in session.server.load_times() and time.monotonic() < deadline:
            time.sleep(0.005)
        seen = {label: probe.times() for label, probe in probes}
        for _, probe in probes:
            probe.close()
        program.stop()
        times = {label: hits[0] - opened_at for label, hits in seen.items() if hits}
        requested = [t for t, page, _ in session.server.page_requests() if page == n]
        if requested:
            times["first request at the server"] = requested[0] - opened_at
        if n in session.server.load_times():
            times["page loaded (onload beacon)"] = session.server.load_times()[n] - opened_at
        return times
    finally:
        folder.cleanup()


def project1_command(session, links=2, characters=None):
    from benchlib.pages import link_list, padded

    def command(folder, n):
        urls = [session.server.page_url(n + i, "plain") for i in range(links)]
        folder.write_link_list(link_list([padded(url, characters) if characters else url for url in urls]))
        return [str(folder.executable)]

    return command


def floor_command(session):
    return lambda folder, n: [str(build_folder() / "bench" / "Floor"), session.server.page_url(n, "plain")]


def resolved(points, missing):
    """The points with their file offsets; a function the file does not have (renamed since
    this list was written) is left out and its moment named in `missing`."""
    found = []
    for label, path, symbol, on_return, in_module in points:
        try:
            found.append((label, path, steps.file_offset(path, symbol), on_return, in_module))
        except RuntimeError:
            missing.append(label)
    return found


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    if not steps.available():
        report.write_section("startup-phases", "### Where start-up time goes\n\nNot measured: the uprobes need root "
                             "(or CAP_PERFMON) and a kernel with the uprobe event source.\n")
        print("startup_phases: uprobes need root; skipped")
        return
    floor = build_folder() / "bench" / "Floor"
    figures = {"Project1": [], LONG_LIST: [], "floor": []}
    missing = []
    load_before = report.load_average()
    with Session() as session:
        # The program's folder holds a hard link (or a copy) of the Project1 under test: probe that file.
        project1 = executable_under_test()
        project1_points = resolved(moments(project1, PROJECT1_OWN), missing)
        programs = [
            ("Project1", project1_command(session), project1_points, True),
            (LONG_LIST, project1_command(session, 1001, 2047), project1_points, True),
            ("floor", floor_command(session), resolved(moments(floor, FLOOR_OWN), missing), False),
        ]
        n = 10000
        for _ in range(runs):
            for name, command, points, own_copy in programs:
                n += 1001
                figures[name].append(one_run(session, command, project1 if own_copy else floor, points, n))
    write(runs, figures, report.load_note(load_before, report.load_average()), missing)


def write(runs, figures, load, missing):
    labels = []
    for values in figures.values():
        for times in values:
            labels += [label for label in times if label not in labels]
    medians = {name: {label: statistics.median(t[label] for t in values if label in t)
                      for label in labels if any(label in t for t in values)} for name, values in figures.items()}
    order = sorted(labels, key=lambda label: medians["Project1"].get(label, medians["floor"].get(label, 0)))
    rows = [(label, *(f"{medians[name][label] * 1000:.1f} ms" if label in medians[name] else "–" for name in figures))
            for label in order]
    text = (
        f"### Where start-up time goes\n\nCommand: `python3 bench/startup_phases.py {runs}` (part of "
        "`bash bench/run.sh`). Each program waits behind a gate while uprobes are set on it, then the gate opens "
        "(time zero); the median time of the first hit of each function, and of the server's view, over "
        f"{runs} runs each. Where the executable carries the window's code as a module its window's "
        "process loads from memory, every moment but `main` is probed in that process once it holds the "
        f"module, so those before it go unseen. {load}"
        + (f" Not seen, as the program has no such function now: {'; '.join(missing)}." if missing else "")
        + "\n\n" + report.table(["moment", *figures], rows)
    )
    report.write_section("startup-phases", text)
    print(text)


if __name__ == "__main__":
    main()
