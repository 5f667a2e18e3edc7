"""The program on a screen its scaled window does not fit: with GDK_SCALE=2 a 1600 x 1200
screen is 800 x 600 to the program, smaller than its 872 x 554 window at 192,114, which
opens moved and narrowed to lie wholly on the screen; on a 1280 x 800 screen, 640 x 400 to
the program, the strip still shows its gauge whole."""

import os
import tempfile
import time
import unittest

from harness.case import ProgramTestCase
from harness.pages import ENDLESS_PATH
from harness.screen import pixels_of_colour, x11_screenshot

GAUGE_NAVY = "#000080"  # the gauge's bar, the only navy the window shows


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


class ScaledOnA1280x800ScreenTest(ProgramTestCase):
    screen = "1280x800x24"

    def test_the_gauge_of_a_loading_page_is_shown_in_the_window(self):
        # Pages that never end loading keep the gauge up, part filled.
        endless = self.url(ENDLESS_PATH)
        link_list = b"[info]\nrazem=1\nostatni=0\n[linki]\n0=" + endless + b"\n1=" + endless + b"\n"
        self.start_program(link_list, environment={"GDK_SCALE": "2"})
        self.wait_for_requests(1, timeout=20)
        window = self.desktop.geometry(self.main_window())
        # The strip: the panel's 33 rows at the top of the window, in the screen's pixels.
        strip = (window[0], window[1], window[2], 2 * 33)
        self.assertEqual(window[2], 2 * 632, self.note())

        folder = tempfile.TemporaryDirectory(prefix="project1-e2e-")
        self.addCleanup(folder.cleanup)
        shot = os.path.join(folder.name, "screen.png")
        navy = 0
        deadline = time.monotonic() + 10
        while navy == 0 and time.monotonic() < deadline:
            x11_screenshot(self.display.name, shot)
            navy = pixels_of_colour(shot, GAUGE_NAVY, strip)
        self.assertGreater(navy, 0, "no part of the gauge's bar is in the window" + self.note())
        self.request_close()
        self.assert_exits_with(0)


if __name__ == "__main__":
    unittest.main()
