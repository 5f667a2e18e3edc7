"""A machine where WebKit's sandbox cannot start, made without changing this one by
tests/gtk_support/without_sandbox.sh: a mount namespace where bubblewrap fails."""

import subprocess
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "gtk_support" / "without_sandbox.sh"
REFUSAL = "bwrap: Creating new namespace failed: Operation not permitted"  # what its bubblewrap says


def without_sandbox():
    """(the command prefix that runs a program so, None), or (None, why not) when this
    machine cannot make such a namespace."""
    prefix = ["sh", str(SCRIPT)]
    probe = subprocess.run([*prefix, "true"], capture_output=True, text=True, timeout=10)
    if probe.returncode != 0:
        return None, (probe.stdout + probe.stderr).strip() or f"exit code {probe.returncode}"
    return prefix, None
