"""The desktop's name for the program: every window carries the fixed application id as its
WM_CLASS, whatever the executable is called, and two copies on one session bus both walk:
the id owns no bus name, so the second copy neither ends nor hands its start to the first."""

import os
import shutil
import subprocess
import time
import unittest

from harness.case import MAIN_WINDOW_TITLE, START_TIMEOUT, ProgramTestCase
from harness.program import Program

APP_ID = os.environ.get("APP_ID", "")  # ctest sets it
FIRST_PAGE = "/strona/pierwsza"


class SessionBus:
    """A D-Bus session bus of the test's own, as a desktop session has one."""

    def __enter__(self):
        if shutil.which("dbus-daemon") is None:
            raise RuntimeError("dbus-daemon is not installed (Debian package dbus-daemon)")
        self._daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
        )
        self.address = self._daemon.stdout.readline().strip()
        return self

    def __exit__(self, *exc):
        self._daemon.terminate()
        self._daemon.wait(timeout=10)
        self._daemon.stdout.close()


class AppIdTest(ProgramTestCase):
    def test_two_copies_on_one_bus_both_walk_and_each_window_carries_the_id(self):
        self.assertTrue(APP_ID, "APP_ID must be set (ctest sets it)")
        bus = self.enterContext(SessionBus())
        self.assertTrue(bus.address.startswith("unix:"), bus.address)
        environment = {"DBUS_SESSION_BUS_ADDRESS": bus.address}
        renamed = self.folder.folder / "Inna nazwa"
        shutil.copy2(self.folder.executable, renamed)
        self.start_program(
            b"[info]\nrazem=1\nostatni=0\n[linki]\n0=%s\n1=%s\n" % (self.url(FIRST_PAGE), self.url("/strona/druga")),
            environment=environment,
        )
        self.wait_for_requests(1, timeout=START_TIMEOUT)
        second = Program(self.folder, self.display.name, output_name="output-2.txt", environment=environment,
                         executable=renamed)
        self.addCleanup(second.stop)
        second.start()

        deadline = time.monotonic() + START_TIMEOUT
        while [r.path for r in self.server.requests()].count(FIRST_PAGE) < 2 and time.monotonic() < deadline:
            time.sleep(0.01)
        self.assertEqual([r.path for r in self.server.requests()].count(FIRST_PAGE), 2,
                         "the second copy did not walk" + self.note() + "\n--- second ---\n" + second.output())
        for program in (self.program, second):
            window = self.desktop.wait_for_window(MAIN_WINDOW_TITLE, START_TIMEOUT, pid=program.pid)
            self.assertIsNotNone(window, program.output())
            self.assertEqual(self.desktop.window_class(window), (APP_ID, APP_ID))
            self.assertTrue(program.running(), program.output())


if __name__ == "__main__":
    unittest.main()
