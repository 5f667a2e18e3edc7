"""A machine where WebKit's sandbox cannot start, made without changing this one: the
program runs in a mount namespace of its own where /usr/bin/bwrap is a program that fails
as bubblewrap does without user namespaces."""

import os
import subprocess

BUBBLEWRAP = "/usr/bin/bwrap"
REFUSAL = "bwrap: Creating new namespace failed: Operation not permitted"
_FAILING_BUBBLEWRAP = f"#!/bin/sh\necho '{REFUSAL}' >&2\nexit 1\n"
# sh -c SCRIPT FAILING PROGRAM...: $0 is the failing program, "$@" the program to run.
_BIND_AND_RUN = f'mount --bind "$0" {BUBBLEWRAP} && exec "$@"'


def without_sandbox(folder):
    """The command prefix that runs a program with a bubblewrap that fails, or None with
    the reason when this machine cannot make such a namespace."""
    failing = folder.root / "bwrap-that-fails"
    failing.write_text(_FAILING_BUBBLEWRAP)
    failing.chmod(0o755)
    unshare = ["unshare", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        unshare.insert(1, "--map-root-user")
    prefix = [*unshare, "sh", "-c", _BIND_AND_RUN, str(failing)]
    try:
        probe = subprocess.run([*prefix, BUBBLEWRAP, "--version"], capture_output=True, text=True, timeout=10)
    except (OSError, subprocess.TimeoutExpired) as error:
        return None, f"unshare could not run: {error}"
    if probe.returncode != 1 or REFUSAL not in probe.stderr:
        return None, f"no mount namespace with a failing {BUBBLEWRAP}: {probe.stderr.strip()}"
    return prefix, None
