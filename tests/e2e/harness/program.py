"""Project1 run as a user runs it: a copy of the executable in a folder of its own beside
the linki.ini the test writes, a home folder of its own (WebKit and Mesa write under it),
started on the test's display and ended with the test."""

import os
import shutil
import signal
import subprocess
import tempfile
import unittest
from pathlib import Path

NOBODY = 65534


def as_user(uid):
    """The command prefix that runs a command as `uid`, with no supplementary groups."""
    return ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups", "--"]


def user_without_rights():
    """The uid to run the program as so that a read-only folder stays read-only; None for ourselves."""
    if os.geteuid() != 0:
        return None
    if shutil.which("setpriv") is None:
        raise unittest.SkipTest("running as root without setpriv (util-linux): cannot drop to 'nobody'")
    probe = subprocess.run([*as_user(NOBODY), "true"])
    if probe.returncode != 0:
        raise unittest.SkipTest("running as root and cannot switch to uid 65534 ('nobody') here")
    return NOBODY


def executable_under_test():
    path = os.environ.get("PROJECT1")
    if not path:
        raise RuntimeError("PROJECT1 must name the Project1 executable (ctest sets it)")
    if not os.access(path, os.X_OK):
        raise RuntimeError(f"Project1 is not built: {path}")
    return Path(path)


class ProgramFolder:
    """<root>/program holds Project1 and linki.ini; <root>/home is HOME and the XDG folders."""

    def __init__(self):
        self._temp = tempfile.TemporaryDirectory(prefix="project1-e2e-")
        self.root = Path(self._temp.name)
        self.root.chmod(0o755)  # so the program may also run as another user
        self.folder = self.root / "program"
        self.home = self.root / "home"
        self.folder.mkdir()
        self.home.mkdir()
        self.executable = self.folder / "Project1"
        _link_or_copy(executable_under_test(), self.executable)

    @property
    def link_list(self):
        return self.folder / "linki.ini"

    def write_link_list(self, content):
        self.link_list.write_bytes(content)

    def read_link_list(self):
        return self.link_list.read_bytes()

    def give_home_to(self, uid):
        for path in [self.home, *self.home.rglob("*")]:
            os.chown(path, uid, uid)

    def cleanup(self):
        self.folder.chmod(0o755)
        self._temp.cleanup()


def _link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:
        shutil.copy2(source, target)


class Program:
    """One run of Project1 in its own session, so everything it starts ends with it."""

    def __init__(
        self, folder, display_name, uid=None, output_name="output.txt", prefix=(), environment=None, executable=None
    ):
        self._folder = folder
        self._output_path = folder.root / output_name  # a name of its own for each copy in one folder
        home = folder.home
        xdg = {name: home / sub for name, sub in [
            ("XDG_CONFIG_HOME", ".config"),
            ("XDG_DATA_HOME", ".local/share"),
            ("XDG_CACHE_HOME", ".cache"),
            ("XDG_RUNTIME_DIR", "runtime"),
        ]}
        for path in xdg.values():
            path.mkdir(parents=True, exist_ok=True)
        xdg["XDG_RUNTIME_DIR"].chmod(0o700)
        self._env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            **({"DISPLAY": display_name} if display_name else {}),
            "HOME": str(home),
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "1",  # no accessibility bus to wait for
            **{name: str(path) for name, path in xdg.items()},
            **(environment or {}),
        }
        self._env = {name: value for name, value in self._env.items() if value is not None}  # None: unset
        self._command = [*prefix, str(executable or folder.executable)]
        if uid is not None:
            folder.give_home_to(uid)
            self._command = [*as_user(uid), *self._command]  # prefix and all
        self._process = None

    def start(self):
        with open(self._output_path, "wb") as output:
            self._process = subprocess.Popen(
                self._command,
                cwd=self._folder.home,  # not the program's folder: it must find linki.ini by itself
                env=self._env,
                stdin=subprocess.DEVNULL,
                stdout=output,
                stderr=subprocess.STDOUT,
                start_new_session=True,
            )
        return self

    def running(self):
        return self._process.poll() is None

    def wait(self, timeout):
        """The exit code, or None when the program is still running after `timeout` seconds."""
        try:
            return self._process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    @property
    def pid(self):
        return self._process.pid

    def output(self):
        try:
            return self._output_path.read_text(errors="replace")
        except FileNotFoundError:
            return ""

    def stop(self):
        """Ends the program and the web processes it started, if still there."""
        if self._process is None:
            return
        try:
            os.killpg(self._process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self._process.wait()
