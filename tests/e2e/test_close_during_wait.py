"""Closing the window as a window manager does, while the walk waits on a page."""

import unittest

from harness.case import ProgramTestCase


class CloseDuringWaitTest(ProgramTestCase):
    def test_close_stores_the_link_after_the_one_on_screen(self):
        links = b"".join(b"%d=%s\n" % (i, self.url(f"/strona/{i}")) for i in range(5))
        before = b"; piec linkow\n[info]\nrazem=4\nostatni=1\n\n[linki]\n" + links + b"[koniec]\nx=1\n"
        self.start_program(before)

        first = self.wait_for_requests(1, timeout=20)[0]
        self.assertEqual(first.path, "/strona/1", "the walk resumes at ostatni")
        self.request_close()

        self.assert_exits_with(0)
        self.assertEqual(len(self.server.requests()), 1, "no page after the close")
        self.assertEqual(self.folder.read_link_list(), before.replace(b"ostatni=1\n", b"ostatni=2\n"))

if __name__ == "__main__":
    unittest.main()
