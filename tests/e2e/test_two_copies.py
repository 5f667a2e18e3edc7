"""Two copies of the program walking from one folder while the user edits linki.ini in a
text editor: each close stores its position into the file as it is then, so the list stays
whole and the user's edit is kept."""

import collections
import os
import time
import unittest

from harness.case import EXIT_TIMEOUT, MAIN_WINDOW_TITLE, START_TIMEOUT, ProgramTestCase
from harness.program import Program
from harness.x11 import request_close

LAST_INDEX = 5
FIRST_INDEX = 1
PAGE_PREFIX = "/strona/"


class Copy:
    """One of the two programs started from the same folder, with its own output file."""

    def __init__(self, case, number):
        self.name = f"copy {number}"
        self.program = Program(case.folder, case.display.name, output_name=f"output-{number}.txt")
        case.addCleanup(self.program.stop)

    def note(self):
        return f"\n--- {self.name} output ---\n" + self.program.output()


def possible_positions(paths):
    """The positions the two copies may store after the pages the server served: each shows
    FIRST_INDEX, FIRST_INDEX + 1, ... in turn, so the copy ahead reached the highest page
    requested and the one behind the highest page requested twice."""
    counts = collections.Counter(int(p[len(PAGE_PREFIX):]) for p in paths if p.startswith(PAGE_PREFIX))
    ahead = max(counts)
    behind = max(index for index, count in counts.items() if count >= 2)
    return {index + 1 if index + 1 < LAST_INDEX else 0 for index in (ahead, behind)}


class TwoCopiesTest(ProgramTestCase):
    def link_list(self):
        # Comments, blank lines, another section and CRLF line ends, all to be kept byte for byte.
        links = b"".join(b"%d=%s\r\n" % (i, self.url(f"{PAGE_PREFIX}{i}")) for i in range(LAST_INDEX + 1))
        return b"".join([
            b"; Lista stron do obejrzenia\r\n",
            b"\r\n",
            b"[info]\r\n",
            b"razem=%d\r\n" % LAST_INDEX,
            b"ostatni=%d\r\n" % FIRST_INDEX,
            b"\r\n",
            b"[linki]\r\n",
            links,
            b"\r\n",
            b"[notatki]\r\n",
            b"; koniec listy\r\n",
        ])

    def save_as_an_editor_does(self, content):
        """Writes the whole list to a new file beside it and renames that over linki.ini."""
        saved = self.folder.folder / ".linki.ini.swp"
        saved.write_bytes(content)
        os.replace(saved, self.folder.link_list)

    def wait_for_both_first_pages(self):
        deadline = time.monotonic() + START_TIMEOUT
        first_page = f"{PAGE_PREFIX}{FIRST_INDEX}"
        while [r.path for r in self.server.requests()].count(first_page) < 2:
            if time.monotonic() >= deadline:
                self.fail(
                    f"both copies should ask for {first_page}, the server saw "
                    f"{[r.path for r in self.server.requests()]}" + self.copies_note()
                )
            time.sleep(0.01)

    def main_window_of(self, copy):
        window = self.desktop.wait_for_window(MAIN_WINDOW_TITLE, START_TIMEOUT, pid=copy.program.pid)
        self.assertIsNotNone(window, f"no window {MAIN_WINDOW_TITLE!r} of {copy.name}" + copy.note())
        return window

    def close(self, copy, window):
        request_close(self.display.name, window)
        returned = copy.program.wait(EXIT_TIMEOUT)
        self.assertIsNotNone(
            returned, f"{copy.name} still runs {EXIT_TIMEOUT} s after the close" + copy.note()
        )
        self.assertEqual(returned, 0, f"{copy.name}'s exit code" + copy.note())
        return [r.path for r in self.server.requests()]

    def assert_edit_kept_with_one_of(self, positions, edited, after_whom):
        """The list is the user's edited one with ostatni set to one of `positions`, nothing else."""
        stored = self.folder.read_link_list()
        for line in edited.splitlines(keepends=True):
            if not line.startswith(b"ostatni="):
                self.assertIn(line, stored, f"after {after_whom}: a line of the edited list is gone")
        self.assertEqual(
            stored.count(b"ostatni="), 1, f"after {after_whom}: not one ostatni line\n{stored!r}"
        )
        first_line = b"ostatni=%d\r\n" % FIRST_INDEX
        candidates = [edited.replace(first_line, b"ostatni=%d\r\n" % p) for p in positions]
        self.assertIn(stored, candidates, f"after {after_whom}: expected ostatni in {sorted(positions)}")
        self.assertEqual(sorted(p.name for p in self.folder.folder.iterdir()), ["Project1", "linki.ini"])

    def copies_note(self):
        return "".join(copy.note() for copy in getattr(self, "copies", []))

    def test_both_close_into_the_list_the_user_edited_while_they_ran(self):
        original = self.link_list()
        self.folder.write_link_list(original)
        self.copies = [Copy(self, 1), Copy(self, 2)]
        started_at = time.monotonic()
        for copy in self.copies:
            copy.program.start()
        self.wait_for_both_first_pages()
        print(f"start to both first pages: {time.monotonic() - started_at:.2f} s")
        first, second = self.copies
        windows = [self.main_window_of(first), self.main_window_of(second)]
        self.assertNotEqual(windows[0], windows[1], "each copy should have a window of its own")

        # A comment and a link past razem, so neither copy walks to it; razem and ostatni untouched.
        comment = b"; dopisane w edytorze\r\n"
        new_link = b"6=" + self.url(f"{PAGE_PREFIX}dopisana") + b"\r\n"
        last_link = b"%d=%s\r\n" % (LAST_INDEX, self.url(f"{PAGE_PREFIX}{LAST_INDEX}"))
        edited = original.replace(last_link, last_link + comment + new_link)
        self.assertNotEqual(edited, original)
        self.save_as_an_editor_does(edited)

        paths = self.close(first, windows[0])
        self.assert_edit_kept_with_one_of(possible_positions(paths), edited, "the first close")
        self.assertTrue(second.program.running(), "the second copy should go on" + second.note())

        paths = self.close(second, windows[1])
        print(f"pages served: {paths}, start to both closed: {time.monotonic() - started_at:.2f} s")
        self.assert_edit_kept_with_one_of(possible_positions(paths), edited, "the second close")


if __name__ == "__main__":
    unittest.main()
