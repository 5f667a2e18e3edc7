"""A machine where WebKit's page sandbox cannot start: WebKit ends a program whose page
process fails to start, so the program must start none, say why and stay up."""

import subprocess
import time
import unittest

from harness.case import ProgramTestCase

# In a user namespace of its own the program runs as nobody, and bubblewrap may make no
# namespaces there: the sandbox fails as it does where unprivileged user namespaces are off.
NO_NAMESPACES = ["unshare", "--user"]
TRIAL = ["/usr/bin/bwrap", "--ro-bind", "/", "/", "--unshare-pid", "--unshare-net", "true"]
LIVES_ON = 3  # seconds after the window shows; a failed page process ends a program at once


def sandbox_fails_under(wrapper):
    try:
        return subprocess.run([*wrapper, *TRIAL], capture_output=True, timeout=10).returncode != 0
    except (OSError, subprocess.TimeoutExpired):
        return False


class NoSandboxTest(ProgramTestCase):
    def test_says_why_starts_no_page_process_and_stays_up(self):
        if subprocess.run([*NO_NAMESPACES, "true"], capture_output=True).returncode != 0:
            self.skipTest("no user namespace can be made here")
        if not sandbox_fails_under(NO_NAMESPACES):
            self.skipTest("the sandbox starts even in a user namespace of its own here")
        links = b"".join(b"%d=%s\n" % (i, self.url(f"/strona/{i}")) for i in range(2))
        self.start_program(b"[info]\nrazem=1\nostatni=0\n[linki]\n" + links, prefix=NO_NAMESPACES)

        self.main_window()
        time.sleep(LIVES_ON)

        self.assertTrue(self.program.running(), "the program ended" + self.note())
        self.assertIn("the web-process sandbox could not start", self.program.output())
        self.assertEqual(self.server.requests(), [])


if __name__ == "__main__":
    unittest.main()
