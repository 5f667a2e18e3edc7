"""The program on a Wayland desktop: under a headless Weston of the test's own it walks the
list, and its window sends the fixed application id as its app_id (read from the client's
own protocol log, WAYLAND_DEBUG), whatever the executable is called."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from harness.case import START_TIMEOUT, ProgramTestCase

APP_ID = os.environ.get("APP_ID", "")  # ctest sets it
SOCKET = "wayland-e2e"


class HeadlessWeston:
    """A Weston compositor with no screen, its socket SOCKET in the user's runtime folder
    `runtime`, where a desktop session keeps it (WebKit's sandbox hands it on from there)."""

    def __init__(self, runtime):
        self._runtime = runtime

    def __enter__(self):
        if shutil.which("weston") is None:
            raise RuntimeError("weston is not installed (Debian package weston)")
        self._runtime.mkdir(mode=0o700, parents=True, exist_ok=True)
        self.socket = self._runtime / SOCKET
        self._log = tempfile.TemporaryFile()
        self._weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--idle-time=0",
             "--width=1024", "--height=768"],
            env={**os.environ, "XDG_RUNTIME_DIR": str(self._runtime)},
            stdout=self._log, stderr=subprocess.STDOUT,
        )
        deadline = time.monotonic() + 10
        while not os.path.exists(self.socket) and self._weston.poll() is None and time.monotonic() < deadline:
            time.sleep(0.02)
        if not os.path.exists(self.socket):
            self.__exit__()
            raise RuntimeError("weston did not start")
        return self

    def stop(self):
        """Ends the compositor at once, as a crash of the display server does."""
        self._weston.kill()
        self._weston.wait(timeout=10)

    def __exit__(self, *exc):
        if self._weston.poll() is None:
            self._weston.terminate()
            self._weston.wait(timeout=10)
        self._log.close()


class WaylandTest(ProgramTestCase):
    def test_walks_under_weston_and_sends_the_fixed_app_id(self):
        self.assertTrue(APP_ID, "APP_ID must be set (ctest sets it)")
        self.enterContext(HeadlessWeston(self.folder.home / "runtime"))
        renamed = self.folder.folder / "Inna nazwa"
        os.rename(self.folder.executable, renamed)
        self.folder.executable = renamed
        self.start_program(
            b"[info]\nrazem=1\nostatni=0\n[linki]\n0=%s\n1=%s\n" % (self.url("/strona/0"), self.url("/strona/1")),
            environment={"GDK_BACKEND": "wayland", "WAYLAND_DISPLAY": SOCKET, "WAYLAND_DEBUG": "client"},
        )

        self.wait_for_requests(1, timeout=START_TIMEOUT)
        app_ids = re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', self.program.output())
        self.assertTrue(app_ids, "no window sent an app_id" + self.note()[-2000:])
        self.assertEqual(set(app_ids), {APP_ID})
        self.assertTrue(self.program.running())


if __name__ == "__main__":
    unittest.main()
