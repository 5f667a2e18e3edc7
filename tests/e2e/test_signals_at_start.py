"""The session's end signals at each moment of a start, from the program's first instant (as
soon as its first process has them in hand) on: the program ends with 0, and once a link has
been shown it has stored the position."""

import os
import signal
import time
import unittest

from harness.case import START_TIMEOUT, ProgramTestCase
from harness.processes import blocks_session_end

LAST_INDEX = 4
FIRST_INDEX = 1
# Seconds from the start; None is the first instant, "page" the first page's request.
MOMENTS = [None, 0.03, 0.1, 0.2, 0.4, "page"]


class SignalsAtStartTest(ProgramTestCase):
    def start_walk(self):
        links = b"".join(b"%d=%s\n" % (i, self.url(f"/strona/{i}")) for i in range(LAST_INDEX + 1))
        self.before = b"[info]\nrazem=%d\nostatni=%d\n[linki]\n" % (LAST_INDEX, FIRST_INDEX) + links
        self.start_program(self.before)

    def wait_for_the_first_instant(self):
        deadline = time.monotonic() + 10
        while not blocks_session_end(self.program.pid):
            if not self.program.running() or time.monotonic() > deadline:
                self.fail("the program's first process never took the session's end signals in hand" + self.note())
            time.sleep(0.0005)

    def test_each_signal_at_each_moment_of_the_start_ends_with_0(self):
        for name in ["SIGTERM", "SIGHUP", "SIGINT"]:
            for moment in MOMENTS:
                with self.subTest(signal=name, moment=moment):
                    if self.program is not None:
                        self.program.stop()  # what an earlier case left running
                    seen = len(self.server.requests())
                    self.start_walk()
                    self.wait_for_the_first_instant()
                    if moment == "page":
                        self.wait_for_requests(seen + 1, START_TIMEOUT)
                    elif moment is not None:
                        time.sleep(max(0.0, self.started_at + moment - time.monotonic()))
                    os.kill(self.program.pid, getattr(signal, name))
                    self.assert_exits_with(0)
                    stored = self.before.replace(b"ostatni=%d\n" % FIRST_INDEX, b"ostatni=%d\n" % (FIRST_INDEX + 1))
                    if len(self.server.requests()) > seen:
                        self.assertEqual(self.folder.read_link_list(), stored, "a link was shown" + self.note())
                    else:
                        self.assertIn(self.folder.read_link_list(), [self.before, stored], self.note())


if __name__ == "__main__":
    unittest.main()
