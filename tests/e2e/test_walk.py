"""A whole walk through a three-link list at the fast pace, to the end of the list."""

import time
import unittest

from harness.case import ProgramTestCase
from harness.memory import tree_memory_mib
from harness.walk_timing import FAST_WAIT

PAGES = ["/strona/0", "/strona/1", "/strona/2"]
TOLERANCE = 0.5


class WalkTest(ProgramTestCase):
    def link_list(self):
        # Comments, another section, blank lines and mixed line ends, all to be kept byte for byte.
        return b"".join([
            b"; Lista do testu\r\n",
            b"[inne]\r\n",
            b"razem=9\r\n",
            b"ostatni=7\r\n",
            b"\r\n",
            b"[info]\r\n",
            b"razem=2\r\n",
            b"ostatni=00\r\n",  # reads as 0; the close writes it back as 0
            b"; po ostatnim\n",
            b"[linki]\r\n",
            b"0=" + self.url(PAGES[0]) + b"\r\n",
            b"1=" + self.url(PAGES[1]) + b"\n",
            b"2=" + self.url(PAGES[2]) + b"\r\n",
            b"3=" + self.url("/poza-lista") + b"\r\n",
        ])

    def test_walks_the_list_in_order_then_reports_the_end_and_exits(self):
        original = self.link_list()
        self.start_program(original)

        first = self.wait_for_requests(1, timeout=20)[0]
        print(f"start to first request: {first.time - self.started_at:.2f} s")
        clicked_at = self.click_speed_up()

        second, third = self.wait_for_requests(3, timeout=10)[1:3]
        print(f"click to second request: {second.time - clicked_at:.3f} s")
        print(f"second to third request: {third.time - second.time:.3f} s")
        self.assertLess(second.time - clicked_at, 1.0, "the speed-up should bring the next page at once")
        self.assert_within(third.time - second.time, FAST_WAIT, TOLERANCE, "wait after the second page")

        box = self.wait_for_box(timeout=FAST_WAIT + 3)
        # The box is found by polling, so it may be seen a little late.
        shown_after = time.monotonic() - third.time
        self.assert_within(shown_after, FAST_WAIT, TOLERANCE + 0.3, "end box after the third page")
        self.assertEqual([r.path for r in self.server.requests()], PAGES)

        memory, processes = tree_memory_mib(self.program.pid)
        print(f"memory after three pages: {memory:.0f} MiB PSS in {processes} processes")

        self.dismiss_box(box)
        self.assert_exits_with(0)
        self.assertEqual(self.folder.read_link_list(), original.replace(b"ostatni=00", b"ostatni=0"))


if __name__ == "__main__":
    unittest.main()
