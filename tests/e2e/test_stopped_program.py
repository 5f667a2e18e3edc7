"""The program itself stopped (SIGSTOP) in the middle of a walk at the fast pace, and let go
(SIGCONT) between two of the walk's steps: the step it missed comes at once, and the page it
shows stays the whole wait the strip announced before the next one."""

import os
import signal
import time
import unittest

from harness.case import ProgramTestCase
from harness.processes import window_process
from harness.walk_timing import FAST_WAIT

PAGES = [f"/strona/{i}" for i in range(6)]
TOLERANCE = 0.5  # the pages' requests, not the steps, are what the server sees
HELD_AFTER_A_PAGE = 1.0
# Let go half a wait past the step that was missed: a walk that kept to its old steps would
# bring the next page half a wait after that one.
HELD_FOR = FAST_WAIT + FAST_WAIT / 2 - HELD_AFTER_A_PAGE


class StoppedProgramTest(ProgramTestCase):
    def first_request_of(self, path, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            seen = [r for r in self.server.requests() if r.path == path]
            if seen:
                return seen[0]
            time.sleep(0.02)
        self.fail(f"{path} was not requested within {timeout} s" + self.note())

    def test_the_page_after_a_stop_is_shown_its_whole_wait(self):
        links = b"".join(b"%d=%s\n" % (i, self.url(path)) for i, path in enumerate(PAGES))
        self.start_program(b"[info]\nrazem=%d\nostatni=0\n[linki]\n" % (len(PAGES) - 1) + links)
        self.first_request_of(PAGES[0], timeout=20)
        self.click_speed_up()
        self.first_request_of(PAGES[1], timeout=5)
        before_stop = self.first_request_of(PAGES[2], timeout=FAST_WAIT + 3)

        time.sleep(max(0.0, before_stop.time + HELD_AFTER_A_PAGE - time.monotonic()))
        walking = window_process(self.program.pid, timeout=5)  # the keeper's child runs the walk
        os.kill(walking, signal.SIGSTOP)
        time.sleep(HELD_FOR)
        os.kill(walking, signal.SIGCONT)

        late = self.first_request_of(PAGES[3], timeout=5)
        after = self.first_request_of(PAGES[4], timeout=FAST_WAIT + 3)
        print(f"page 2 to page 3, across the stop: {late.time - before_stop.time:.3f} s")
        print(f"page 3 to page 4: {after.time - late.time:.3f} s")
        self.assertGreaterEqual(
            after.time - late.time,
            FAST_WAIT - TOLERANCE,
            f"the page after the stop was shown less than the {FAST_WAIT:g} s wait" + self.note(),
        )

        self.request_close()
        self.assert_exits_with(0)


if __name__ == "__main__":
    unittest.main()
