"""A Wayland compositor of the test's own: a headless Weston that draws its output in memory
(its CPU renderer), so that a screenshot shows what the windows really sent it."""

import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

SOCKET = "wayland-e2e"


class HeadlessWeston:
    """Weston with no screen, its socket SOCKET in the user's runtime folder `runtime`,
    where a desktop session keeps it (WebKit's sandbox hands it on from there)."""

    def __init__(self, runtime):
        self._runtime = runtime

    def __enter__(self):
        if shutil.which("weston") is None:
            raise RuntimeError("weston is not installed (Debian package weston)")
        self._runtime.mkdir(mode=0o700, parents=True, exist_ok=True)
        self.socket = self._runtime / SOCKET
        self._env = {**os.environ, "XDG_RUNTIME_DIR": str(self._runtime)}
        self._log = tempfile.TemporaryFile()
        # --use-pixman draws the output (the headless default draws nothing, and a screenshot
        # never comes); --debug lets weston-screenshooter take one.
        self._weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug", f"--socket={SOCKET}",
             "--idle-time=0", "--width=1024", "--height=768"],
            env=self._env,
            stdout=self._log, stderr=subprocess.STDOUT,
        )
        deadline = time.monotonic() + 10
        while not os.path.exists(self.socket) and self._weston.poll() is None and time.monotonic() < deadline:
            time.sleep(0.02)
        if not os.path.exists(self.socket):
            self.__exit__()
            raise RuntimeError("weston did not start")
        return self

    def screenshot(self, path):
        """Writes the compositor's output as it is now to the PNG file `path`."""
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["weston-screenshooter"], cwd=folder, env={**self._env, "WAYLAND_DISPLAY": SOCKET},
                           check=True, timeout=30, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            (shot,) = Path(folder).glob("*.png")
            shutil.move(shot, path)

    def stop(self):
        """Ends the compositor at once, as a crash of the display server does."""
        self._weston.kill()
        self._weston.wait(timeout=10)

    def __exit__(self, *exc):
        if self._weston.poll() is None:
            self._weston.terminate()
            self._weston.wait(timeout=10)
        self._log.close()
