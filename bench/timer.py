"""Timer accuracy: a walk at the fast pace over plain pages. Each interval between
successive visit steps against 5000 ms, as the program runs them (a uprobe on the step
function, CLOCK_MONOTONIC) and as the server sees the requests; and the drift, step k's
time less k × 5 s after the first timed step.

    python3 bench/timer.py [pages]      (30 unless told)"""

import sys
import time

import benchlib  # noqa: F401
from benchlib import pace, plots, report
from benchlib.runs import Session
from benchlib.tree import tree_memory


def main():
    pages = int(sys.argv[1]) if len(sys.argv) > 1 else 30
    with Session() as session:
        run = session.start_project1([session.server.page_url(n, "plain") for n in range(pages)], probe_steps=True)
        if not session.wait_for_pages(1, 30):
            raise RuntimeError("no first request:\n" + run.program.output())
        session.speed_up()
        third = session.wait_for_pages(3, 20)[2][0]
        time.sleep(max(0.0, third + 4.0 - time.monotonic()))
        memory = tree_memory(run.pid)
        session.wait_for_pages(pages, pages * pace.FAST_WAIT + 10)
        steps = run.step_times()
        requested = pace.first_requests(session.server.page_requests())
    write(pages, pace.program_errors(steps), pace.server_errors(requested),
          pace.program_drift(steps), pace.drift(requested), memory)


def write(pages, program, server, program_drift, server_drift, memory):
    report.write_data("timer-program.dat", "step error_ms", program)
    report.write_data("timer-server.dat", "page error_ms", server)
    report.write_data("timer-drift.dat", "step program_drift_ms", program_drift)
    rows = [side_row("program (uprobe on the step)", program, program_drift),
            side_row("server (request arrival)", server, server_drift)]
    plot = plots.interval_errors()
    text = (
        f"## Timer accuracy\n\nCommand: `python3 bench/timer.py {pages}` (part of `bash bench/run.sh`). A walk "
        f"of {pages} plain pages at the fast pace; the error of each interval between successive visit steps "
        "against 5000 ms, and the drift of the last step from k × 5 s after the first timed step. The program "
        "has no switch that reports its steps, so its side is read from outside: a kernel uprobe on the entry "
        "of the visit step (`visit::Timer1Timer`), stamped with CLOCK_MONOTONIC. Goal: median error under "
        "2 ms, no drift.\n\n"
        + report.table(["seen by", "intervals", "median abs error", "max abs error", "median error",
                        "drift at the last step"], rows)
        + (f"\n![distribution of interval errors]({plot})\n" if plot else "")
        + f"\nThe whole process tree after three pages of this walk (4 s after the third page's request; "
        f"PSS depends on what else maps the same libraries at the time): RSS {memory.rss_mib:.0f} MiB, PSS {memory.pss_mib:.0f} MiB, "
        f"anon {memory.anon_mib:.0f} MiB in {memory.processes} processes ("
        + ", ".join(f"{name} {pss:.0f}" for name, (_, pss) in sorted(memory.by_name.items()))
        + " MiB PSS).\n"
    )
    report.write_section("timer", text)
    print(text)


def side_row(name, errors, drift):
    if not errors:
        return (name, 0, "not measured", "", "", "")
    median, largest, signed = report.error_summary([e for _, e in errors])
    last = f"{drift[-1][1]:+.1f} ms after {len(drift) - 1} steps" if drift else ""
    return (name, len(errors), report.ms(median), report.ms(largest), f"{signed:+.2f} ms", last)


if __name__ == "__main__":
    main()
