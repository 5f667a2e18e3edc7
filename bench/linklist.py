"""Link list loading: LoadLinkList's time (the Google Benchmark LoadLinkList_bench) at 1,
100 and 1001 links of 2047 characters, and the peak resident memory one load adds
(LoadLinkListPeak, a process of its own per size, so the high-water mark is that load's).

    python3 bench/linklist.py"""

import json
import shutil
import subprocess
import tempfile
from pathlib import Path

import benchlib  # noqa: F401
from benchlib import report
from benchlib.runs import build_folder

TIMED = [1, 100, 1001]  # the sizes LoadLinkList_bench runs
PEAK_SIZES = [1, 10, 100, 500, 1001]
LINK = "http://127.0.0.1/" + "x" * (2047 - 17)


def list_text(count):
    # The same list LoadLinkList_bench writes: razem is the index of the last link.
    links = "".join(f"{i}={LINK}\r\n" for i in range(count))
    return f"[info]\r\nrazem={count - 1}\r\nostatni=0\r\n[linki]\r\n{links}"


def timings():
    output = subprocess.run(
        [str(build_folder() / "bench" / "LoadLinkList_bench"), "--benchmark_format=json",
         "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
        capture_output=True, text=True, check=True,
    ).stdout
    found = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            found[int(entry["run_name"].split("/")[1])] = entry["real_time"]  # µs
    return found


def peak(count):
    with tempfile.TemporaryDirectory() as folder:
        driver = Path(folder) / "LoadLinkListPeak"
        shutil.copy2(build_folder() / "bench" / "LoadLinkListPeak", driver)
        (Path(folder) / "linki.ini").write_bytes(list_text(count).encode())
        result = json.loads(subprocess.run([str(driver)], capture_output=True, text=True, check=True).stdout)
        result["file_kib"] = len(list_text(count)) / 1024
        return result


def main():
    times = timings()
    peaks = {count: peak(count) for count in PEAK_SIZES}
    rows = []
    for count in PEAK_SIZES:
        result = peaks[count]
        added = result["peak_after_kib"] - result["peak_before_kib"]
        time_cell = f"{times[count]:.1f} µs" if count in times else "–"
        per_link = f"{times[count] / result['links']:.2f} µs" if count in times and result["links"] else "–"
        rows.append((count, result["links"], f"{result['file_kib']:.0f} KiB", time_cell, per_link,
                     f"{added} KiB", f"{added / result['links']:.2f} KiB" if result["links"] else "–"))
    slope = lambda low, high: (high - low) / (1001 - 100)
    added = {c: peaks[c]["peak_after_kib"] - peaks[c]["peak_before_kib"] for c in PEAK_SIZES}
    growth = (
        f"\nFrom 100 to 1001 links each further link costs {slope(times[100], times[1001]):.2f} µs and "
        f"{slope(added[100], added[1001]):.2f} KiB of peak memory (a link is 2 KiB: it is held once in the table "
        "and once in the file's text while it is read), so both grow linearly.\n"
    )
    report.write_data("linklist.dat", "links links_read microseconds peak_added_kib",
                      [(c, peaks[c]["links"], times.get(c, -1.0), peaks[c]["peak_after_kib"] - peaks[c]["peak_before_kib"])
                       for c in PEAK_SIZES])
    text = (
        "## Link list loading\n\nCommand: `python3 bench/linklist.py` (part of `bash bench/run.sh`): time is the "
        "median of 5 repetitions of `LoadLinkList_bench` (Google Benchmark); peak memory is how far one "
        "`LoadLinkList` raised the process's peak RSS (VmHWM, in `LoadLinkListPeak`, one process per size). "
        "Every link is 2047 characters. A list of one link has razem=0, which reads no link at all, so that row "
        "is the cost of the file's header.\n\n"
        + report.table(["links in file", "links read", "file", "time", "per link", "peak RSS added", "per link"], rows)
        + growth
    )
    report.write_section("linklist", text)
    print(text)


if __name__ == "__main__":
    main()
