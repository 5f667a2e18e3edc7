"""A start without linki.ini: the program says there are no links and ends."""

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


if __name__ == "__main__":
    unittest.main()
