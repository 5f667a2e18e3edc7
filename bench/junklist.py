"""Hostile link lists: how long one LoadLinkList takes and how far it raises the peak
resident memory (LoadLinkListPeak, a process of its own per load) on lists full of junk:
100 MB of junk lines around a short list, and 5 million junk keys in a section of their
own. With --baseline, another build's LoadLinkListPeak runs too, round by round in turn
with this one, and the table gives the median of the per-round ratios.

    python3 bench/junklist.py [--rounds N] [--baseline BUILD_FOLDER [--baseline-name NAME]]"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile
from pathlib import Path

import benchlib  # noqa: F401
from benchlib import report
from benchlib.runs import build_folder

LIST = b"[info]\r\nrazem=2\r\nostatni=0\r\n[linki]\r\n0=http://127.0.0.1/a\r\n1=http://127.0.0.1/b\r\n2=http://127.0.0.1/c\r\n"
MIB = 1 << 20


def junk_lines(size):
    """Lines of the kinds a damaged or hostile file holds: headers, keys, comments, text."""
    kinds = [b"[sekcja%d]", b"klucz%d=warto\xb6\xe6 %d", b"; komentarz %d", b"=%d", b"\xff\xfe\x00junk %d ]["]
    lines, total, i = [], 0, 0
    while total < size:
        pattern = kinds[i % len(kinds)]
        line = (pattern % ((i,) * pattern.count(b"%d"))) + b"\r\n"
        lines.append(line)
        total += len(line)
        i += 1
    return b"".join(lines)


def junk_keys(count):
    return b"".join(b"k%d=x\r\n" % i for i in range(count))


def lists():
    half = junk_lines(50 * MIB)
    yield "100 MB of junk lines, half before and half after the list", half + LIST + half
    yield "5 million junk keys in a section of their own", LIST + b"[smieci]\r\n" + junk_keys(5_000_000)
    # The keys of [linki] are what the program reads, so these are indexed, all of them.
    yield "5 million junk keys inside [linki]", LIST + junk_keys(5_000_000)


def load(build, folder, text_path):
    """One load in a folder of its own holding the list: its time, links and added peak."""
    folder.mkdir(exist_ok=True)
    driver = folder / "LoadLinkListPeak"
    if not driver.exists():
        shutil.copy2(Path(build) / "bench" / "LoadLinkListPeak", driver)
    target = folder / "linki.ini"
    if target.exists():
        target.unlink()
    os.link(text_path, target)
    result = json.loads(subprocess.run([str(driver)], capture_output=True, text=True, check=True).stdout)
    return result["microseconds"] / 1e6, result["links"], (result["peak_after_kib"] - result["peak_before_kib"]) * 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--baseline", help="another build folder, for a side-by-side run")
    parser.add_argument("--baseline-name", default="baseline", help="what the baseline build is, for the table")
    arguments = parser.parse_args()
    builds = [("this build", build_folder())]
    if arguments.baseline:
        builds.append((arguments.baseline_name, Path(arguments.baseline)))
    rows = []
    load_at_start = os.getloadavg()[0]
    with tempfile.TemporaryDirectory() as scratch:
        for what, text in lists():
            text_path = Path(scratch) / "list.ini"
            text_path.write_bytes(text)
            size = len(text)
            del text
            found = {name: [] for name, _ in builds}
            for _ in range(arguments.rounds):
                for name, build in builds:  # in turn within each round
                    found[name].append(load(build, Path(scratch) / name.replace(" ", "-"), text_path))
            for name, _ in builds:
                runs = found[name]
                seconds = statistics.median(r[0] for r in runs)
                peak = statistics.median(r[2] for r in runs)
                ratio = "–"
                if name != "this build":
                    ours = found["this build"]
                    ratio = f"{statistics.median(b[0] / a[0] for a, b in zip(ours, runs)):.1f}"
                rows.append((what, name, f"{size / MIB:.0f} MiB", runs[0][1], f"{seconds:.3f} s", ratio,
                             f"{peak / MIB:.0f} MiB", f"{peak / size:.2f}"))
    load_at_end = os.getloadavg()[0]
    command = "python3 bench/junklist.py" + (
        f" --baseline {arguments.baseline} --baseline-name '{arguments.baseline_name}'" if arguments.baseline else "")
    text = (
        "## Hostile link lists\n\n"
        f"Command: `{command}` (without `--baseline`, part of `bash bench/run.sh`): one `LoadLinkList` per process "
        f"(`LoadLinkListPeak`), median of {arguments.rounds} rounds; peak is how far the load raised the process's "
        "peak RSS (VmHWM). With a baseline the two builds take turns within each round, and \"baseline ÷ this\" is "
        "the median of the per-round ratios of their times. The machine's load average (1 minute) was "
        f"{load_at_start:.1f} at the start and {load_at_end:.1f} at the end, on {os.cpu_count()} cores.\n\n"
        + report.table(["list", "build", "file", "links read", "time", "baseline ÷ this", "peak RSS added",
                        "peak ÷ file"], rows)
    )
    report.write_section("junklist", text)
    print(text)


if __name__ == "__main__":
    main()
