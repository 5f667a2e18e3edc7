"""A close whose write of the position fails keeps the window open; a later close retries."""

import unittest

from harness.case import MAIN_WINDOW_TITLE, ProgramTestCase
from harness.program import user_without_rights

LAST_INDEX = 4
FIRST_INDEX = 1


class FailedWriteTest(ProgramTestCase):
    def test_close_into_a_read_only_folder_keeps_the_window_then_retries(self):
        uid = user_without_rights()
        links = b"".join(b"%d=%s\n" % (i, self.url(f"/strona/{i}")) for i in range(LAST_INDEX + 1))
        before = b"[info]\r\nrazem=%d\r\nostatni=%d\r\n[linki]\r\n" % (LAST_INDEX, FIRST_INDEX) + links
        self.folder.write_link_list(before)
        link_list = self.folder.folder / "linki.ini"
        # Neither the folder nor the file may be written: a read-only file is never replaced.
        link_list.chmod(0o444)
        self.folder.folder.chmod(0o555)
        self.start_program(uid=uid)
        self.wait_for_requests(1, timeout=20)

        self.request_close()
        error_box = self.wait_for_box(timeout=5)
        self.assertTrue(self.program.running(), "the program should go on after a failed write" + self.note())
        self.assertTrue(self.desktop.windows_titled(MAIN_WINDOW_TITLE), "the main window should stay open")
        self.assertEqual(self.folder.read_link_list(), before, "the failed write should lose nothing")
        self.assertEqual(sorted(p.name for p in self.folder.folder.iterdir()), ["Project1", "linki.ini"])
        self.dismiss_box(error_box)

        self.folder.folder.chmod(0o777)
        link_list.chmod(0o666)
        self.request_close()
        self.assert_exits_with(0)
        next_index = FIRST_INDEX + len(self.server.requests())
        stored = next_index if next_index < LAST_INDEX else 0
        after = before.replace(b"ostatni=1\r\n", b"ostatni=%d\r\n" % stored)
        self.assertEqual(self.folder.read_link_list(), after)


if __name__ == "__main__":
    unittest.main()
