"""The program on a screen its scaled window does not fit: with GDK_SCALE=2 a 1600 x 1200
screen is 800 x 600 to the program, smaller than its 872 x 554 window at 192,114, which
opens moved and narrowed to lie wholly on the screen."""

import unittest

from harness.case import ProgramTestCase


class SmallScreenTest(ProgramTestCase):
    screen = "1600x1200x24"

    def test_a_window_scaled_past_the_screen_opens_wholly_on_it(self):
        link_list = b"[info]\nrazem=1\nostatni=0\n[linki]\n0=" + self.url("/a") + b"\n1=" + self.url("/b") + b"\n"
        self.start_program(link_list, environment={"GDK_SCALE": "2"})
        self.wait_for_requests(1, timeout=20)
        x, y, width, height = self.desktop.geometry(self.main_window())

        # In the program's pixels (half the screen's): the client area 792 x 520 (the
        # frame's 8 x 34 kept free) at 0,46, so that 554 reach down to 600.
        self.assertEqual((x, y, width, height), (0, 2 * 46, 2 * 792, 2 * 520), self.note())
        self.request_close()
        self.assert_exits_with(0)


if __name__ == "__main__":
    unittest.main()
