"""PNG plots of the results with gnuplot; each returns the plot's file name in bench/, or
None when gnuplot is missing (the figures are in the tables all the same)."""

import shutil
import subprocess

from benchlib.report import BENCH, RESULTS

_TERMINAL = "set terminal pngcairo size 900,460 font 'DejaVu Sans,10'\n"


def _plot(name, script):
    if shutil.which("gnuplot") is None:
        print("gnuplot is missing: no plot", name)
        return None
    subprocess.run(["gnuplot"], input=_TERMINAL + f"set output '{BENCH / name}'\n" + script, text=True, check=True)
    return name


def walk_memory():
    """PSS and RSS of the process trees over the 100-page walk, Project1 and the floor."""
    return _plot(
        "memory-walk.png",
        f"""set title 'Memory of the whole process tree over a walk at the fast pace'
set xlabel 'pages shown'; set ylabel 'MiB'; set key below; set grid
plot '{RESULTS / "memory-project1.dat"}' using 1:3 with linespoints pt 7 ps 0.5 lc rgb '#7b2cbf' title 'Project1 PSS', \\
     '{RESULTS / "memory-project1.dat"}' using 1:2 with lines dt 2 lc rgb '#7b2cbf' title 'Project1 RSS', \\
     '{RESULTS / "memory-project1.dat"}' using 1:4 with lines lc rgb '#2a9d8f' title 'Project1 anon', \\
     '{RESULTS / "memory-floor.dat"}' using 1:3 with linespoints pt 6 ps 0.5 lc rgb '#d62828' title 'floor PSS', \\
     '{RESULTS / "memory-floor.dat"}' using 1:2 with lines dt 2 lc rgb '#d62828' title 'floor RSS', \\
     '{RESULTS / "memory-floor-settings.dat"}' using 1:3 with lines lc rgb '#f4a261' title "floor + Project1's settings PSS"
""",
    )


def interval_errors():
    """Histogram of the visit-step interval errors against 5000 ms, program and server side."""
    return _plot(
        "interval-errors.png",
        f"""set title 'Visit step intervals at the fast pace: error against 5000 ms'
set xlabel 'error (ms)'; set ylabel 'steps'; set grid; set style fill solid 0.5
bin(x) = 0.5 * floor(x / 0.5 + 0.5)
set boxwidth 0.22
plot '{RESULTS / "timer-program.dat"}' using (bin($2) - 0.12):(1) smooth frequency with boxes title 'program (uprobe on the step)', \\
     '{RESULTS / "timer-server.dat"}' using (bin($2) + 0.12):(1) smooth frequency with boxes title 'server (request arrival)'
""",
    )


def soak_memory():
    return _plot(
        "soak-memory.png",
        f"""set title 'Memory of the whole process tree over the long walk'
set xlabel 'minutes'; set ylabel 'MiB'; set y2label 'processes'; set y2tics; set key top left; set grid
set y2range [0:10]
plot '{RESULTS / "soak-memory.dat"}' using ($1/60):4 with lines dt 2 title 'RSS', \\
     '{RESULTS / "soak-memory.dat"}' using ($1/60):5 with lines lw 2 title 'PSS', \\
     '{RESULTS / "soak-memory.dat"}' using ($1/60):6 with lines title 'anonymous', \\
     '{RESULTS / "soak-memory.dat"}' using ($1/60):7 axes x1y2 with steps title 'processes'
""",
    )


def long_walk_memory():
    """Tree PSS and anonymous memory over the long walk of real pages, the three programs."""
    lines = []
    for name, colour in [("project1", "#7b2cbf"), ("floor", "#d62828"), ("limit", "#f4a261")]:
        data = RESULTS / f"longwalk-{name}.dat"
        title = "Project1" if name == "project1" else name
        lines.append(f"'{data}' using 1:2 with lines lw 2 lc rgb '{colour}' title '{title} PSS'")
        lines.append(f"'{data}' using 1:4 with lines dt 2 lc rgb '{colour}' title '{title} anonymous'")
    return _plot(
        "longwalk-memory.png",
        "set title 'Memory of the whole process tree over a walk of distinct real pages'\n"
        "set xlabel 'visit'; set ylabel 'MiB'; set key below; set grid\n"
        "plot " + ", \\\n     ".join(lines) + "\n",
    )
