"""A start without linki.ini, or with one that is no text: the program says there are no
links and ends."""

import random
import unittest

from harness.case import ProgramTestCase


class EmptyListTest(ProgramTestCase):
    def test_missing_list_reports_no_links_and_writes_the_position(self):
        self.start_program(link_list=None)

        box = self.wait_for_box(timeout=20)
        self.dismiss_box(box, key="Escape")  # Esc presses the box's OK button too
        self.assert_exits_with(0)

        self.assertEqual(self.server.requests(), [])
        lines = self.folder.read_link_list().decode().splitlines()
        self.assertIn("[info]", lines)
        self.assertIn("ostatni=0", lines[lines.index("[info]") + 1 :])

    def test_a_list_of_random_bytes_reports_no_links_and_is_left_as_it_was(self):
        junk = random.Random(20260104).randbytes(4096)
        self.start_program(junk)

        box = self.wait_for_box(timeout=20)
        self.dismiss_box(box)
        self.assert_exits_with(0)

        self.assertEqual(self.folder.read_link_list(), junk)
        self.assertIn(
            f"Project1: {self.folder.link_list} is no text file the position could be stored in; it is left as it was.",
            self.program.output(),
        )


if __name__ == "__main__":
    unittest.main()
