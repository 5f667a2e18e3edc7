"""Lists saved by Windows editors, walked by the real program: one in the Windows code page
for Polish, one in UTF-16 with a byte-order mark; each requests the right addresses and is
stored back byte for byte in its own encoding."""

import unittest
from urllib.parse import quote

from harness.case import ProgramTestCase, START_TIMEOUT

FAST_WAIT = 5.0


class EncodedListTest(ProgramTestCase):
    def test_a_windows_1250_list_requests_its_polish_addresses_in_utf8(self):
        paths = ["/strona/Łódź", "/zażółć/gęślą", "/trzecia", "/czwarta"]
        text = "; Strony do obejrzenia: żółw\r\n[info]\r\nrazem=3\r\nostatni=0\r\n[linki]\r\n" + "".join(
            f"{i}={self.server.url(path)}\r\n" for i, path in enumerate(paths)
        )
        before = text.encode("cp1250")  # as Notepad saves it on a Polish Windows
        self.start_program(before)

        first = self.wait_for_requests(1, timeout=START_TIMEOUT)[0]
        self.assertEqual(first.path, quote(paths[0]), "Łódź, percent-encoded as UTF-8")
        self.click_speed_up()
        second = self.wait_for_requests(2, timeout=5)[1]
        self.assertEqual(second.path, quote(paths[1]))
        self.request_close()

        self.assert_exits_with(0)
        self.assertEqual(self.folder.read_link_list(), before.replace(b"ostatni=0", b"ostatni=2"))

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


if __name__ == "__main__":
    unittest.main()
