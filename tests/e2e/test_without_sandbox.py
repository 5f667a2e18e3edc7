"""A machine where WebKit's sandbox cannot start: no page is loaded, no box stops the walk,
standard error says why once, and the walk ends and stores its position as usual."""

import time
import unittest

from harness.case import ProgramTestCase
from harness.sandbox import REFUSAL, without_sandbox
from harness.walk_timing import FAST_WAIT

TOLERANCE = 0.5
FIRST_STEP_SETTLES = 1.0  # the first visit step comes 10 ms after the window shows
SANDBOX_MESSAGE = "the web-process sandbox could not start"


class WithoutSandboxTest(ProgramTestCase):
    def test_the_walk_goes_on_to_its_end_and_loads_nothing(self):
        prefix, why_not = without_sandbox()
        if prefix is None:
            self.skipTest(why_not)
        links = b"".join(b"%d=%s\n" % (i, self.url(f"/strona/{i}")) for i in range(3))
        original = b"[info]\nrazem=2\nostatni=0\n[linki]\n" + links
        self.start_program(original, prefix=prefix)

        self.main_window()
        time.sleep(FIRST_STEP_SETTLES)
        self.assert_no_box()
        clicked_at = self.click_speed_up()
        # Links 1 and 2 at the fast pace, then the end of the list.
        end_due = clicked_at + 2 * FAST_WAIT
        self.assert_no_box_until(end_due - TOLERANCE)
        box = self.wait_for_box(timeout=2 * TOLERANCE + 0.3)  # "Wszystkie adresy zaliczone"
        print(f"click to the end box: {time.monotonic() - clicked_at:.3f} s (due {2 * FAST_WAIT} s)")
        self.dismiss_box(box)
        self.assert_exits_with(0)

        self.assertEqual(self.server.requests(), [], "no page may load without the sandbox")
        self.assertEqual(self.program.output().count(SANDBOX_MESSAGE), 1, self.note())
        self.assertIn(REFUSAL, self.program.output(), "the message names what the sandbox said")
        self.assertEqual(self.folder.read_link_list(), original)


if __name__ == "__main__":
    unittest.main()
