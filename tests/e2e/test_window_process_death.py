"""The window's process dying under the walk, by a kill or by the engine's own fatal error:
the position is stored, standard error says so, and the walk goes on at the next link with
the window where it was and at its pace; where it cannot go on, a box says why and the
program ends with 1."""

import os
import signal
import subprocess
import time
import unittest
from pathlib import Path

from harness.case import BOX_TITLE, MAIN_WINDOW_TITLE, SPEED_UP_BUTTON, START_TIMEOUT, ProgramTestCase
from harness.memory import process_tree
from harness.processes import alive, window_process
from harness.program import as_user, user_without_rights
from harness.walk_timing import FAST_WAIT

LAST_INDEX = 8
LONG_LIST = 40  # links enough for the fast pace to last the test
FIRST_INDEX = 1
PLACE = (40, 60, 700, 450)  # where the user put the window, and its size
TOLERANCE = 0.5


class WindowProcessDeathTest(ProgramTestCase):
    def start_walk(self, last_index=LAST_INDEX, uid=None):
        links = b"".join(b"%d=%s\n" % (i, self.url(f"/strona/{i}")) for i in range(last_index + 1))
        self.before = b"; lista\n[info]\nrazem=%d\nostatni=%d\n\n[linki]\n" % (last_index, FIRST_INDEX) + links
        self.folder.write_link_list(self.before)
        self.start_program(uid=uid)

    def stored(self, position):
        return self.before.replace(b"ostatni=%d\n" % FIRST_INDEX, b"ostatni=%d\n" % position)

    def window(self):
        """The program's main window: the window's process draws it, the keeper's process id names it."""
        window = self.desktop.wait_for_window(MAIN_WINDOW_TITLE, START_TIMEOUT, pid=self.program.pid)
        self.assertIsNotNone(window, "no main window of the program's process" + self.note())
        return window

    def stop_program(self):
        if self.program is not None:
            self.program.stop()

    def click_where_the_speed_up_was(self, window):
        x, y, _, _ = self.desktop.geometry(window)
        left, top, width, height = SPEED_UP_BUTTON
        self.desktop.click(x + left + width // 2, y + top + height // 2)

    def kill_window_process(self, name):
        dying = window_process(self.program.pid, timeout=5)
        self.assertIsNotNone(dying, "the keeper has no window's process" + self.note())
        os.kill(dying, getattr(signal, name))
        return dying

    def test_a_window_process_killed_mid_walk_goes_on_at_the_next_link_where_it_was(self):
        for name in ["SIGABRT", "SIGSEGV", "SIGKILL"]:
            with self.subTest(signal=name):
                self.stop_program()  # what an earlier case left running
                seen = len(self.server.requests())
                self.start_walk()
                self.wait_for_requests(seen + 1, START_TIMEOUT)
                self.click_speed_up()
                self.wait_for_requests(seen + 2, timeout=5)
                self.desktop.place(self.window(), *PLACE)
                self.wait_for_requests(seen + 3, FAST_WAIT + 3)  # link 3: its step tells the window's place

                self.kill_window_process(name)
                fourth = self.wait_for_requests(seen + 4, START_TIMEOUT)[-1]
                self.assertEqual(fourth.path, "/strona/4", "the walk goes on at the next link")
                self.assertEqual(self.folder.read_link_list(), self.stored(4), "the position of the moment")
                self.assertIn(f"Project1: the window's process ended on {name} (", self.program.output())
                self.assertIn("; the walk goes on at link 5 of 9.\n", self.program.output())
                window = self.window()  # the dead process's window went with it
                self.assertEqual(self.desktop.geometry(window), PLACE, "the window where it was" + self.note())

                # The speed-up button stays hidden: a click where it was brings nothing sooner.
                self.click_where_the_speed_up_was(window)
                fifth = self.wait_for_requests(seen + 5, FAST_WAIT + 3)[-1]
                self.assertGreater(fifth.time - fourth.time, FAST_WAIT / 2, "a click brought the next page")
                # The pace, between two pages of processes already running: the first page
                # after the restart may reach the server late, as its page process starts.
                sixth = self.wait_for_requests(seen + 6, FAST_WAIT + 3)[-1]
                self.assert_within(sixth.time - fifth.time, FAST_WAIT, TOLERANCE, "the pace after the restart")
                self.request_close()
                self.assert_exits_with(0)
                self.assertEqual(self.folder.read_link_list(), self.stored(7))
                self.assert_no_box()

    def test_the_engine_failing_for_want_of_processes_goes_on_in_a_new_window_process(self):
        uid = user_without_rights()  # root's process limit does not hold
        if uid is not None:  # so that it may store
            os.chown(self.folder.folder, uid, uid)
        self.start_walk(last_index=LONG_LIST, uid=uid)
        if uid is not None:
            os.chown(self.folder.link_list, uid, uid)
        self.wait_for_requests(1, START_TIMEOUT)
        self.click_speed_up()
        self.wait_for_requests(2, timeout=5)
        window = window_process(self.program.pid, timeout=5)
        # No new process or thread from here on: the engine gives up at its next one.
        limit = subprocess.run([*(as_user(uid) if uid is not None else []), "prlimit", f"--pid={window}",
                                "--nproc=1"], capture_output=True, text=True)
        self.assertEqual(limit.returncode, 0, limit.stderr)
        for page_process in page_processes(window):
            os.kill(page_process, signal.SIGKILL)  # the next page needs a new page process

        deadline = time.monotonic() + 60
        while alive(window) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertFalse(alive(window), "the limited window's process did not fail" + self.note())
        requested = len(self.server.requests())
        self.wait_for_requests(requested + 1, START_TIMEOUT)
        output = self.program.output()
        self.assertRegex(output, r"Project1: the window's process ended on SIG[A-Z]+ \([^)]*\) after the error "
                                 r"\"[^\"]+\"; the walk goes on at link \d+ of %d\.\n" % (LONG_LIST + 1), self.note())
        position = int(output.rsplit("the walk goes on at link ", 1)[1].split()[0]) - 1
        self.assertEqual(self.folder.read_link_list(), self.stored(position if position < LONG_LIST else 0))
        self.assert_no_box()

    def test_a_death_before_the_first_page_says_why_in_a_box_and_ends_with_1(self):
        self.start_program(link_list=b"[info]\nrazem=0\n")
        no_links = self.wait_for_box(timeout=START_TIMEOUT)  # "Nie ma adresów", before any page
        self.kill_window_process("SIGSEGV")
        self.assertTrue(self.desktop.wait_until_gone(BOX_TITLE, 5), "the dead process's box stays" + self.note())
        why = self.wait_for_box(timeout=START_TIMEOUT)
        self.assertNotEqual(why, no_links)
        self.assertIn("Project1: the window's process ended on SIGSEGV (Segmentation fault) before the first page; "
                      "the walk cannot go on.\n", self.program.output())
        self.assertIsNone(self.program.wait(1), "the program waits for the box")
        self.dismiss_box(why)
        self.assert_exits_with(1)
        self.assertEqual(self.folder.read_link_list(), b"[info]\nrazem=0\n")

    def test_a_second_death_at_once_after_a_restart_says_why_and_ends_with_1(self):
        self.start_walk()
        self.wait_for_requests(1, START_TIMEOUT)
        first = self.kill_window_process("SIGKILL")
        self.wait_for_requests(2, START_TIMEOUT)  # link 2 in the new window's process
        self.assertIsNotNone(window_process(self.program.pid, timeout=5, other_than=first))
        self.kill_window_process("SIGABRT")
        self.dismiss_box(self.wait_for_box(timeout=START_TIMEOUT))
        self.assert_exits_with(1)
        self.assertEqual(self.folder.read_link_list(), self.stored(3), "the position of the moment is stored")
        self.assertIn("Project1: the window's process ended on SIGABRT (Aborted) again just after it was started "
                      "again; the walk cannot go on.\n", self.program.output())
        self.assertEqual(len(self.server.requests()), 2, "no page after the second death")

    def test_a_keeper_killed_by_sigkill_takes_the_window_with_it_storing_the_position(self):
        self.start_walk()
        self.wait_for_requests(1, START_TIMEOUT)
        window = window_process(self.program.pid, timeout=5)
        os.kill(self.program.pid, signal.SIGKILL)
        self.assertEqual(self.program.wait(5), -signal.SIGKILL)
        deadline = time.monotonic() + 10
        while alive(window) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertFalse(alive(window), "the window's process outlives its keeper" + self.note())
        self.assertEqual(self.folder.read_link_list(), self.stored(FIRST_INDEX + 1))


def page_processes(pid):
    """The page processes the window's process started."""
    def name(process):
        try:
            return Path(f"/proc/{process}/comm").read_text().strip()
        except OSError:
            return ""
    return [p for p in process_tree(pid) if name(p).startswith("WebKitWebProces")]


if __name__ == "__main__":
    unittest.main()
