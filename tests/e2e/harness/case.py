"""The fixture every end-to-end test starts from: its own X display, page server, program
folder and home; and the user's and window manager's actions on the program's windows."""

import contextlib
import time
import unittest

from harness.desktop import Desktop
from harness.display import SCREEN, VirtualDisplay
from harness.pages import PageServer
from harness.program import Program, ProgramFolder
from harness.x11 import request_close

MAIN_WINDOW_TITLE = ":)"
BOX_TITLE = "Project1"  # the message and error boxes carry the application's title

# Button1 "Jeszcze szybciej >>" on Panel1, which sits at the top left of the client area.
SPEED_UP_BUTTON = (616, 8, 107, 17)

START_TIMEOUT = 20  # from start to the first page request, with a cold WebKit
EXIT_TIMEOUT = 10


class ProgramTestCase(unittest.TestCase):
    screen = SCREEN  # the Xvfb screen, width x height x depth

    def setUp(self):
        stack = contextlib.ExitStack()
        self.addCleanup(stack.close)
        self.display = stack.enter_context(VirtualDisplay(self.screen))
        self.server = stack.enter_context(PageServer())
        self.folder = ProgramFolder()
        stack.callback(self.folder.cleanup)
        self.desktop = Desktop(self.display.name)
        self.program = None

    def start_program(self, link_list=None, uid=None, prefix=(), environment=None):
        """Writes linki.ini (bytes; None leaves the folder without one) and starts Project1,
        behind the command `prefix` when one is given, with `environment` (a dict) added to
        its own; a variable given as None is unset."""
        if link_list is not None:
            self.folder.write_link_list(link_list)
        self.program = Program(self.folder, self.display.name, uid=uid, prefix=prefix, environment=environment)
        self.addCleanup(self.program.stop)
        self.started_at = time.monotonic()
        self.program.start()

    def url(self, path):
        return self.server.url(path).encode()

    def note(self):
        """The program's output, for a failure message."""
        return "\n--- Project1 output ---\n" + (self.program.output() if self.program else "")

    def wait_for_requests(self, count, timeout):
        requests = self.server.wait_for_requests(count, timeout)
        if len(requests) < count:
            self.fail(
                f"expected {count} page requests within {timeout} s, got {[r.path for r in requests]}"
                + self.note()
            )
        return requests

    def wait_for_requests_with_no_box(self, count, timeout):
        """Like wait_for_requests, failing as soon as a box shows meanwhile."""
        deadline = time.monotonic() + timeout
        while len(self.server.requests()) < count and time.monotonic() < deadline:
            self.assert_no_box()
            time.sleep(0.05)
        self.assert_no_box()
        return self.wait_for_requests(count, timeout=0)

    def assert_no_box_until(self, moment):
        """Fails as soon as a box shows before the monotonic time `moment`."""
        while time.monotonic() < moment:
            self.assert_no_box()
            time.sleep(0.05)

    def assert_no_box(self):
        boxes = self.desktop.windows_titled(BOX_TITLE)
        self.assertEqual(boxes, [], "a box showed during the walk" + self.note())

    def main_window(self):
        window = self.desktop.wait_for_window(MAIN_WINDOW_TITLE, START_TIMEOUT)
        self.assertIsNotNone(window, "the main window ':)' did not show" + self.note())
        return window

    def click_speed_up(self):
        x, y, _, _ = self.desktop.geometry(self.main_window())
        left, top, width, height = SPEED_UP_BUTTON
        clicked_at = time.monotonic()
        self.desktop.click(x + left + width // 2, y + top + height // 2)
        return clicked_at

    def request_close(self):
        request_close(self.display.name, self.main_window())

    def wait_for_box(self, timeout):
        """The message or error box titled with the application's title; fails when none shows."""
        box = self.desktop.wait_for_window(BOX_TITLE, timeout)
        self.assertIsNotNone(box, f"no box titled {BOX_TITLE!r} within {timeout} s" + self.note())
        return box

    def dismiss_box(self, box, key="Return"):
        self.desktop.press_key(box, key)
        self.assertTrue(
            self.desktop.wait_until_gone(BOX_TITLE, 5), f"the box did not close on {key}" + self.note()
        )

    def assert_exits_with(self, code, timeout=EXIT_TIMEOUT):
        returned = self.program.wait(timeout)
        self.assertIsNotNone(returned, f"Project1 still runs {timeout} s later" + self.note())
        self.assertEqual(returned, code, "Project1's exit code" + self.note())

    def assert_within(self, measured, expected, tolerance, what):
        self.assertLessEqual(
            abs(measured - expected),
            tolerance,
            f"{what}: {measured:.3f} s, expected {expected} s ± {tolerance} s" + self.note(),
        )
