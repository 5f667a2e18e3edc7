"""Results: each benchmark writes its own section (bench/results/<name>.md) and its data
(bench/results/*.dat); bench/results.md is the machine's description followed by every
section there is, in a fixed order, so a benchmark run alone keeps the others' figures."""

import os
import statistics
import time
from pathlib import Path

from benchlib import machine

BENCH = Path(__file__).resolve().parents[1]
RESULTS = BENCH / "results"
ORDER = ["versus-floor", "versus-floor-before", "start-cpu", "longwalk", "startup", "startup-phases", "timer", "memory", "idle", "linklist", "junklist", "soak", "hostile", "hostile-before"]
# Taken when the benchmark starts, right after its build, not when it ends.
COMMIT_AT_START = machine.commit()


def write_section(name, text):
    """Writes a benchmark's section, stamped with when it ended and the commit it started at."""
    from benchlib.runs import program_source  # runs reaches the harness, which only some benchmarks need

    RESULTS.mkdir(exist_ok=True)
    stamp = f"\n_Measured {time.strftime('%Y-%m-%d %H:%M %Z')} at commit {COMMIT_AT_START}. {program_source()}_\n"
    (RESULTS / f"{name}.md").write_text(text.rstrip() + "\n" + stamp)
    assemble()


def write_data(name, header, rows):
    RESULTS.mkdir(exist_ok=True)
    lines = ["# " + header] + [" ".join(_cell(value) for value in row) for row in rows]
    path = RESULTS / name
    path.write_text("\n".join(lines) + "\n")
    return path


def _cell(value):
    return f"{value:.6f}" if isinstance(value, float) else str(value)


def assemble():
    machine_file = RESULTS / "machine.md"
    head = machine_file.read_text() if machine_file.exists() else ""
    sections = [(RESULTS / f"{name}.md").read_text() for name in ORDER if (RESULTS / f"{name}.md").exists()]
    text = "# Benchmark results\n\nWritten by `bash bench/run.sh`, `bash bench/longwalk.sh`, `bash bench/soak.sh` and `python3 bench/hostile.py`.\n\n" + head
    (BENCH / "results.md").write_text(text + "\n" + "\n".join(sections))


def record_machine():
    RESULTS.mkdir(exist_ok=True)
    (RESULTS / "machine.md").write_text(machine.markdown())


def load_average():
    """The machine's load average over the last minute."""
    return os.getloadavg()[0]


def load_triple():
    """The machine's load averages over 1, 5 and 15 minutes, as 1.2/3.4/5.6."""
    return "/".join(f"{value:.1f}" for value in os.getloadavg())


def load_note(before, after):
    """How busy the machine was while a benchmark ran, for its section."""
    return (f"The machine's load average (1 minute) was {before:.1f} when the runs began and {after:.1f} when "
            f"they ended, on {os.cpu_count()} cores.")


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return "\n".join(lines) + "\n"


def error_summary(errors_ms):
    """(median of |error|, max of |error|, median signed error) in ms."""
    absolute = [abs(e) for e in errors_ms]
    return statistics.median(absolute), max(absolute), statistics.median(errors_ms)


def ms(value):
    return f"{value:.1f} ms"
