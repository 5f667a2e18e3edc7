"""Pages that try to hold the walk up: each next page still comes on time."""

import os
import unittest
from pathlib import Path

from harness.case import ProgramTestCase
from harness.pages import DOWNLOAD_NAME, DOWNLOAD_PATH, ENDLESS_PATH
from harness.walk_timing import FAST_WAIT

PAGES = [
    "/strona/start",
    "/alert-loop",
    "/memory-hog",
    "/busy-loop",
    "/window-open",
    DOWNLOAD_PATH,
    ENDLESS_PATH,
    "/strona/koniec",
]
# Each request reaches the server within 50 ms of its step, whatever the page before did,
# and the steps themselves keep within a few ms of 5 s.
TOLERANCE = 0.1


def names_under(root, prefix):
    """The files and folders under root whose names start with prefix. WebKit's helper
    processes may still tidy their storage folders for a moment after the program has ended:
    os.walk passes over a folder gone meanwhile."""
    return [Path(folder) / name for folder, folders, files in os.walk(root) for name in folders + files
            if name.startswith(prefix)]


class HostilePagesTest(ProgramTestCase):
    def test_each_hostile_page_is_left_on_time(self):
        links = b"".join(b"%d=%s\n" % (i, self.url(path)) for i, path in enumerate(PAGES))
        self.start_program(b"[info]\nrazem=%d\nostatni=0\n[linki]\n" % (len(PAGES) - 1) + links)

        self.wait_for_requests(1, timeout=20)
        clicked_at = self.click_speed_up()
        requests = self.wait_for_requests(len(PAGES), timeout=(len(PAGES) - 1) * FAST_WAIT + 5)

        waits = [f"{b.path} {b.time - a.time:.3f} s" for a, b in zip(requests, requests[1:])]
        print("waits before:", ", ".join(waits))
        self.assertLess(requests[1].time - clicked_at, 1.0, "the speed-up should bring the next page at once")
        for page, following in zip(requests[1:], requests[2:]):
            self.assert_within(following.time - page.time, FAST_WAIT, TOLERANCE, f"wait after {page.path}")
        self.assertEqual([r.path for r in requests], PAGES, "pages in order, no pop-up opened")

        self.assertEqual(self.program.output().count("used too much memory"), 1, self.note())

        self.request_close()
        self.assert_exits_with(0)
        self.assertEqual(self.server.requests(), requests, "no request after the walk")
        self.assertEqual(names_under(self.folder.root, DOWNLOAD_NAME), [], "the download should have been refused")


if __name__ == "__main__":
    unittest.main()
