"""The program on a Wayland desktop: under a headless Weston of the test's own it walks the
list, and its window sends the fixed application id as its app_id (read from the client's
own protocol log, WAYLAND_DEBUG), whatever the executable is called; the compositor's lack
of a keyboard draws no critical from it."""

import os
import re
import unittest

from harness.case import START_TIMEOUT, ProgramTestCase
from harness.wayland import SOCKET, HeadlessWeston

APP_ID = os.environ.get("APP_ID", "")  # ctest sets it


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
        # Weston without a screen offers no seat: no keyboard to look up, and nothing to say
        # of it. WebKit's page processes start GTK on their own and say it once each.
        own = [line for line in self.program.output().splitlines()
               if "CRITICAL" in line and "(WebKitWebProcess:" not in line]
        self.assertEqual(own, [])


if __name__ == "__main__":
    unittest.main()
