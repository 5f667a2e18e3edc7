"""The machine a benchmark ran on, for the head of the results."""

import os
import platform
import subprocess
import time
from pathlib import Path


def _first(path, key):
    for line in Path(path).read_text().splitlines():
        if line.startswith(key):
            return line.split(":", 1)[1].strip()
    return "?"


def _package_version(name):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True, text=True)
    return result.stdout.strip() or "not installed"


def commit():
    root = Path(__file__).resolve().parents[2]
    result = subprocess.run(["git", "-C", str(root), "describe", "--always", "--dirty"], capture_output=True, text=True)
    return result.stdout.strip() or "?"


def description():
    memory_kib = int(_first("/proc/meminfo", "MemTotal").split()[0])
    debian = Path("/etc/debian_version").read_text().strip() if Path("/etc/debian_version").exists() else "?"
    return [
        ("CPU", _first("/proc/cpuinfo", "model name")),
        ("cores", str(os.cpu_count())),
        ("memory", f"{memory_kib / 1024 / 1024:.1f} GiB"),
        ("kernel", platform.release()),
        ("Debian", debian),
        ("webkit2gtk", _package_version("libwebkit2gtk-4.1-0")),
        ("gtk", _package_version("libgtk-3-0")),
        ("gtkmm", _package_version("libgtkmm-3.0-1v5")),
        ("commit", commit()),
        ("date", time.strftime("%Y-%m-%d %H:%M %Z")),
    ]


def markdown():
    rows = "\n".join(f"| {key} | {value} |" for key, value in description())
    return "| machine | |\n|---|---|\n" + rows + "\n"
