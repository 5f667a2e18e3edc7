"""The first run's cost of each set-up path, as far as one machine can tell it:

- packages: what apt would install for the program's path (scripts/run.sh, install.sh) and
  the test path (scripts/test.sh) on a minimal Debian 12. apt simulates the install with this
  machine's package lists against a status file that holds only the installed packages of
  priority required, apt, and what they depend on (about what a Debian 12 container image
  holds); the sizes are apt-cache's.
- build: from an empty build folder, configuring and building Project1 alone with
  LINKWALKER_DEVELOPER off (scripts/run.sh) against every target with it on (scripts/test.sh;
  scripts/run.sh built every target too before it had a path of its own), the two
  interleaved round by round; the figure is the median of the per-round ratios.

    python3 bench/first_run.py [--rounds N] [--jobs N] [--packages-only]

It prints its tables and fails on no figure."""

import argparse
import os
import re
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[1]
SETUP = SOURCE / "scripts" / "setup.sh"
STATUS = Path("/var/lib/dpkg/status")
MIB = 1024 * 1024


def stanzas(text):
    for block in text.strip().split("\n\n"):
        fields, key = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line
            else:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        yield block, fields


def dependencies(fields, installed, provided):
    """The installed packages that satisfy the package's Depends and Pre-Depends."""
    for key in ("Depends", "Pre-Depends"):
        for group in filter(None, (g.strip() for g in fields.get(key, "").split(","))):
            for alternative in group.split("|"):
                name = alternative.split()[0].split(":")[0]
                if name in installed:
                    yield name
                    break
                if name in provided:
                    yield provided[name]
                    break


def minimal_status():
    """The dpkg status of a minimal Debian 12, cut from this machine's."""
    installed, provided = {}, {}
    for block, fields in stanzas(STATUS.read_text()):
        if "install ok installed" not in fields.get("Status", ""):
            continue
        installed[fields["Package"]] = (block, fields)
        for name in filter(None, (p.strip().split(" ")[0] for p in fields.get("Provides", "").split(","))):
            provided.setdefault(name, fields["Package"])
    base = [n for n, (_, f) in installed.items()
            if f.get("Priority") == "required" or f.get("Essential") == "yes"]
    kept, pending = set(), base + ["apt"]
    while pending:
        name = pending.pop()
        if name in kept or name not in installed:
            continue
        kept.add(name)
        pending.extend(dependencies(installed[name][1], installed, provided))
    return "\n\n".join(installed[n][0] for n in sorted(kept)) + "\n", len(kept)


def path_packages(path):
    return subprocess.run(["bash", str(SETUP), "--list", path], capture_output=True, text=True, check=True).stdout.split()


def simulated_install(status_file, packages):
    """[(name, version)] apt would install on the minimal system."""
    output = subprocess.run(
        ["apt-get", "-s", "-o", f"Dir::State::status={status_file}", "install", "--no-install-recommends", *packages],
        capture_output=True, text=True, check=True,
    ).stdout
    return re.findall(r"^Inst (\S+) \((\S+)", output, re.MULTILINE)


def sizes(packages):
    """(download bytes, installed bytes) of the given package versions."""
    output = subprocess.run(
        ["apt-cache", "show", *(f"{name}={version}" for name, version in packages)],
        capture_output=True, text=True, check=True,
    ).stdout
    seen = {}
    for _, fields in stanzas(output):
        seen.setdefault(fields["Package"], (int(fields["Size"]), int(fields["Installed-Size"]) * 1024))
    return sum(s for s, _ in seen.values()), sum(i for _, i in seen.values())


def package_table():
    with tempfile.NamedTemporaryFile("w", prefix="minimal-status-") as status:
        text, base_count = minimal_status()
        status.write(text)
        status.flush()
        rows = {}
        for path in ("program", "tests"):
            packages = simulated_install(status.name, path_packages(path))
            rows[path] = (len(packages), *sizes(packages))
    lines = [
        f"Packages apt would install on a minimal Debian 12 ({base_count} packages), --no-install-recommends:",
        "",
        "| path | packages | download | installed |",
        "|---|---|---|---|",
    ]
    names = {"program": "program (run.sh, install.sh)", "tests": "tests (test.sh; run.sh before)"}
    for path, (count, download, installed) in rows.items():
        lines.append(f"| {names[path]} | {count} | {download / MIB:.0f} MiB | {installed / MIB:.0f} MiB |")
    extra = [rows["tests"][i] - rows["program"][i] for i in range(3)]
    lines.append(f"| the test path's extra | {extra[0]} | {extra[1] / MIB:.0f} MiB | {extra[2] / MIB:.0f} MiB |")
    return lines


def timed_build(build, developer, jobs):
    start = time.monotonic()
    subprocess.run(
        ["cmake", "-S", str(SOURCE), "-B", str(build), "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
         f"-DLINKWALKER_DEVELOPER={developer}"],
        capture_output=True, check=True,
    )
    target = ["--target", "Project1"] if developer == "OFF" else []
    subprocess.run(["cmake", "--build", str(build), "-j", str(jobs), *target], capture_output=True, check=True)
    return time.monotonic() - start


def load():
    return os.getloadavg()[0]


def build_table(rounds, jobs):
    lines = [f"Configure and build from an empty folder, -j{jobs}, RelWithDebInfo:", "",
             "| round | program alone | every target | ratio | load before |", "|---|---|---|---|---|"]
    ratios = []
    with tempfile.TemporaryDirectory(prefix="first-run-") as temp:
        for round_number in range(1, rounds + 1):
            before = load()
            times = {}
            for developer in ("OFF", "ON"):
                build = Path(temp) / f"build-{developer}-{round_number}"
                times[developer] = timed_build(build, developer, jobs)
                subprocess.run(["rm", "-rf", str(build)], check=True)
            ratios.append(times["OFF"] / times["ON"])
            lines.append(f"| {round_number} | {times['OFF']:.1f} s | {times['ON']:.1f} s | {ratios[-1]:.2f} "
                         f"| {before:.1f} |")
    lines.append("")
    lines.append(f"Median of the per-round ratios, program alone / every target: {statistics.median(ratios):.2f}")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--packages-only", action="store_true", help="the packages' table, no build")
    arguments = parser.parse_args()
    if arguments.packages_only:
        print("python3 bench/first_run.py --packages-only")
        print("\n".join(package_table()))
        return
    print(f"python3 bench/first_run.py --rounds {arguments.rounds} --jobs {arguments.jobs}")
    print(f"{os.cpu_count()} cores, load {' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    print()
    print("\n".join(package_table()))
    print()
    print("\n".join(build_table(arguments.rounds, arguments.jobs)))
    print(f"\nload after: {' '.join(f'{x:.1f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
