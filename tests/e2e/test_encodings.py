"""Lists saved by Windows editors, walked by the real program: one in the Windows code page
for Polish, in a desktop's UTF-8 locale and in the C locale of a program started with no
locale chosen, one in UTF-16 with a byte-order mark; each requests the right addresses,
shows them in the list column and is stored back byte for byte in its own encoding."""

import time
import unittest
from urllib.parse import quote

from harness.case import ProgramTestCase, START_TIMEOUT
from harness.x11 import selected_text
from harness.walk_timing import FAST_WAIT


# Memo1, the list column, in the client area: (left, top, width, height).
LIST_COLUMN = (672, 33, 192, 468)


class EncodedListTest(ProgramTestCase):
    def test_a_windows_1250_list_requests_its_polish_addresses_in_utf8(self):
        self.walk_a_windows_1250_list()

    def test_a_windows_1250_list_reads_the_same_with_no_locale_chosen(self):
        self.walk_a_windows_1250_list({"LANG": "C", "LC_ALL": "C"})

    def walk_a_windows_1250_list(self, environment=None):
        paths = ["/strona/Łódź", "/zażółć/gęślą", "/trzecia", "/czwarta"]
        text = "; Strony do obejrzenia: żółw\r\n[info]\r\nrazem=3\r\nostatni=0\r\n[linki]\r\n" + "".join(
            f"{i}={self.server.url(path)}\r\n" for i, path in enumerate(paths)
        )
        before = text.encode("cp1250")  # as Notepad saves it on a Polish Windows
        self.start_program(before, environment=environment)

        first = self.wait_for_requests(1, timeout=START_TIMEOUT)[0]
        self.assertEqual(first.path, quote(paths[0]), "Łódź, percent-encoded as UTF-8")
        listed = self.list_column_text([self.server.url(path) for path in paths])
        self.assertEqual(listed.splitlines()[1:], [self.server.url(path) for path in paths])
        self.click_speed_up()
        second = self.wait_for_requests(2, timeout=5)[1]
        self.assertEqual(second.path, quote(paths[1]))
        self.request_close()

        self.assert_exits_with(0)
        self.assertEqual(self.folder.read_link_list(), before.replace(b"ostatni=0", b"ostatni=2"))

    def list_column_text(self, expected_lines, timeout=5):
        """The list column's text, selected as a user selects it (a click into it, Ctrl+A),
        once it holds expected_lines or `timeout` seconds have passed."""
        window = self.main_window()
        x, y, _, _ = self.desktop.geometry(window)
        left, top, width, height = LIST_COLUMN
        self.desktop.click(x + left + width // 2, y + top + height // 2)
        deadline = time.monotonic() + timeout
        while True:
            self.desktop.press_key(window, "ctrl+a")
            text = selected_text(self.display.name) or ""
            if all(line in text.splitlines() for line in expected_lines) or time.monotonic() >= deadline:
                return text
            time.sleep(0.2)

    def test_a_utf16_list_is_walked_to_its_end_and_stored_as_utf16(self):
        paths = ["/strona/0", "/strona/Świnoujście", "/strona/2"]
        text = "\ufeff; Lista w UTF-16\r\n[info]\r\nrazem=2\r\nostatni=1\r\n\r\n[linki]\r\n" + "".join(
            f"{i}={self.server.url(path)}\r\n" for i, path in enumerate(paths)
        ) + "[inne]\r\nnotatka=zostaw mnie\r\n"
        before = text.encode("utf-16-le")
        self.start_program(before)

        first = self.wait_for_requests(1, timeout=START_TIMEOUT)[0]
        self.assertEqual(first.path, quote(paths[1]), "the walk resumes at ostatni=1")
        self.click_speed_up()
        self.wait_for_requests(2, timeout=5)
        box = self.wait_for_box(timeout=FAST_WAIT + 3)
        self.assertEqual([r.path for r in self.server.requests()], [quote(p) for p in paths[1:]])
        self.dismiss_box(box)

        self.assert_exits_with(0)
        self.assertEqual(self.folder.read_link_list(), text.replace("ostatni=1", "ostatni=0").encode("utf-16-le"))

    def test_a_utf16_list_without_a_mark_is_walked_and_stored_in_its_own_byte_order(self):
        paths = ["/strona/0", "/strona/Świnoujście", "/strona/2", "/strona/3"]
        text = "; Lista w UTF-16 bez znacznika\r\n[info]\r\nrazem=3\r\nostatni=1\r\n[linki]\r\n" + "".join(
            f"{i}={self.server.url(path)}\r\n" for i, path in enumerate(paths)
        )
        before = text.encode("utf-16-be")  # no byte-order mark
        self.start_program(before)

        first = self.wait_for_requests(1, timeout=START_TIMEOUT)[0]
        self.assertEqual(first.path, quote(paths[1]), "the walk resumes at ostatni=1")
        self.request_close()

        self.assert_exits_with(0)
        self.assertEqual(self.folder.read_link_list(), text.replace("ostatni=1", "ostatni=2").encode("utf-16-be"))


if __name__ == "__main__":
    unittest.main()
