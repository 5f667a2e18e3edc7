"""The speed-up clicked as soon as the window shows, while the first page's process may still
be starting: the resume position's link is still requested, and then the next one."""

import unittest

from harness.case import ProgramTestCase

PAGES = ["/strona/2", "/strona/3"]


class EarlyClickTest(ProgramTestCase):
    def test_a_click_at_once_still_requests_the_first_link_then_the_next(self):
        links = b"".join(b"%d=%s\n" % (i, self.url(f"/strona/{i}")) for i in range(5))
        self.start_program(b"[info]\nrazem=4\nostatni=2\n\n[linki]\n" + links)
        clicked_at = self.click_speed_up()  # as soon as the main window shows
        first, second = self.wait_for_requests(2, timeout=20)[:2]
        print(f"start to click: {clicked_at - self.started_at:.2f} s, "
              f"click to first request: {first.time - clicked_at:+.3f} s")
        self.assertEqual([first.path, second.path], PAGES, "the links requested, in order" + self.note())
        self.assert_no_box()


if __name__ == "__main__":
    unittest.main()
