"""A linki.ini that cannot be read (a folder, a FIFO, a link to a device): the program says
there are no links, shows the failed store once and ends, with nothing to lose."""

import os
import time
import unittest

from harness.case import BOX_TITLE, ProgramTestCase


class UnreadableListTest(ProgramTestCase):
    def check_no_links_then_the_failed_store_once_then_the_end(self, make):
        make(self.folder.link_list)
        self.start_program(link_list=None)
        self.press_away(self.wait_for_box(timeout=20))  # "Nie ma adresów"
        self.press_away(self.wait_for_box(timeout=5))  # the failed store
        self.assert_exits_with(1)
        self.assertFalse(self.folder.link_list.is_file(), "the store replaced what stood there")

    def press_away(self, box, timeout=5):
        """Dismisses `box` and waits for that window, not every box, to go."""
        self.desktop.press_key(box, "Return")
        deadline = time.monotonic() + timeout
        while box in self.desktop.windows_titled(BOX_TITLE):
            self.assertLess(time.monotonic(), deadline, "the box did not close on Return" + self.note())
            time.sleep(0.05)

    def test_a_folder(self):
        self.check_no_links_then_the_failed_store_once_then_the_end(lambda path: path.mkdir())

    def test_a_fifo(self):
        self.check_no_links_then_the_failed_store_once_then_the_end(os.mkfifo)

    def test_a_link_to_dev_zero(self):
        self.check_no_links_then_the_failed_store_once_then_the_end(lambda path: path.symlink_to("/dev/zero"))


if __name__ == "__main__":
    unittest.main()
