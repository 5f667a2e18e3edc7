"""The page reaches the screen: a page of one colour fills the browser's place in what the
display server shows, on X11 (Xvfb) and on Wayland (a headless Weston). A page process that
renders but whose frames the window never presents fails here."""

import contextlib
import time
import unittest

from harness.case import START_TIMEOUT, ProgramTestCase
from harness.pages import COLOURED_PATH, PAGE_COLOUR
from harness.screen import pixels_of_colour, x11_screenshot
from harness.wayland import SOCKET, HeadlessWeston

BROWSER_AREA = 672 * 468  # WebBrowser_V11 in the window at its designed size


class PageOnScreenTest(ProgramTestCase):
    def x11(self, stack):
        return {}, lambda path: x11_screenshot(self.display.name, path)

    def wayland(self, stack):
        weston = stack.enter_context(HeadlessWeston(self.folder.home / "runtime"))
        return {"GDK_BACKEND": "wayland", "WAYLAND_DISPLAY": SOCKET}, weston.screenshot

    def pixels_on_screen(self, screenshot):
        """The page's pixels on the screen once it shows them all, or as the time runs out."""
        path = str(self.folder.root / "screen.png")
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            screenshot(path)
            pixels = pixels_of_colour(path, PAGE_COLOUR)
            if pixels >= BROWSER_AREA or time.monotonic() > deadline:
                return pixels
            time.sleep(0.1)

    def test_the_page_fills_the_browsers_place_on_the_screen(self):
        page = self.url(COLOURED_PATH)
        for desktop in [self.x11, self.wayland]:
            with self.subTest(desktop=desktop.__name__), contextlib.ExitStack() as stack:
                environment, screenshot = desktop(stack)
                seen = len(self.server.requests())
                self.start_program(b"[info]\nrazem=1\nostatni=0\n[linki]\n0=%s\n1=%s\n" % (page, page),
                                   environment=environment)
                stack.callback(self.program.stop)
                self.wait_for_requests(seen + 1, timeout=START_TIMEOUT)
                self.assertEqual(self.pixels_on_screen(screenshot), BROWSER_AREA,
                                 "the page's pixels on the screen" + self.note()[-2000:])


if __name__ == "__main__":
    unittest.main()
