"""The session's end during a walk stores the position as a close does, with no box: the
signals a logout, a closed terminal and Ctrl+C send, and the X server going away."""

import os
import signal
import time
import unittest

from harness.case import ProgramTestCase
from harness.program import user_without_rights
from harness.wayland import SOCKET, HeadlessWeston

LAST_INDEX = 4
FIRST_INDEX = 1


class SessionEndTest(ProgramTestCase):
    def start_walk(self, first_index=FIRST_INDEX, uid=None, read_only=False, environment=None):
        links = b"".join(b"%d=%s\n" % (i, self.url(f"/strona/{i}")) for i in range(LAST_INDEX + 1))
        self.before = b"; lista\n[info]\nrazem=%d\nostatni=%d\n\n[linki]\n" % (LAST_INDEX, first_index) + links
        self.folder.write_link_list(self.before)
        if read_only:  # neither the folder nor the file: a read-only file is never replaced
            self.folder.link_list.chmod(0o444)
            self.folder.folder.chmod(0o555)
        self.start_program(uid=uid, environment=environment)

    def assert_stored(self, position):
        self.assertEqual(
            self.folder.read_link_list(),
            self.before.replace(b"ostatni=%d\n" % FIRST_INDEX, b"ostatni=%d\n" % position),
            "the stored list" + self.note(),
        )

    def test_each_signal_stores_the_link_after_the_one_on_screen_and_exits_0(self):
        for name in ["SIGTERM", "SIGHUP", "SIGINT"]:
            with self.subTest(signal=name):
                seen = len(self.server.requests())
                self.start_walk()
                self.wait_for_requests_with_no_box(seen + 1, timeout=20)
                os.kill(self.program.pid, getattr(signal, name))
                self.assert_exits_with(0)
                self.assertEqual(len(self.server.requests()), seen + 1, "no page after the signal")
                self.assert_stored(FIRST_INDEX + 1)
                self.assert_no_box()

    def test_the_x_server_going_away_stores_and_exits_0(self):
        self.start_walk()
        self.wait_for_requests(1, timeout=20)
        self.display.stop()
        self.assert_exits_with(0)
        self.assert_stored(FIRST_INDEX + 1)

    def test_the_wayland_compositor_going_away_stores_and_exits_0(self):
        weston = self.enterContext(HeadlessWeston(self.folder.home / "runtime"))
        self.start_walk(environment={"GDK_BACKEND": "wayland", "WAYLAND_DISPLAY": SOCKET})
        self.wait_for_requests(1, timeout=20)
        weston.stop()
        self.assert_exits_with(0)
        self.assert_stored(FIRST_INDEX + 1)

    def test_sigterm_while_the_end_box_is_open_stores_0(self):
        self.start_walk(first_index=LAST_INDEX + 1)  # the walk is done at its first step
        self.before = self.before.replace(b"ostatni=%d\n" % (LAST_INDEX + 1), b"ostatni=%d\n" % FIRST_INDEX)
        self.wait_for_box(timeout=20)
        os.kill(self.program.pid, signal.SIGTERM)
        self.assert_exits_with(0)
        self.assert_stored(0)

    def test_signals_during_the_close_store_leave_the_list_whole(self):
        self.start_walk()
        # A second hard link makes the store rewrite the list in place, through its helper process.
        second_name = self.folder.folder / "kopia.ini"
        os.link(self.folder.link_list, second_name)
        self.wait_for_requests(1, timeout=20)
        self.request_close()
        # Through the store, and on through the program's own end after it.
        deadline = time.monotonic() + 10
        while self.program.running() and time.monotonic() < deadline:
            os.kill(self.program.pid, signal.SIGTERM)
            time.sleep(0.01)
        self.assert_exits_with(0)
        self.assert_stored(FIRST_INDEX + 1)
        self.assertTrue(os.path.samefile(self.folder.link_list, second_name), "the list lost its second link")

    def test_a_store_that_fails_at_the_session_end_says_so_and_ends(self):
        self.start_walk(uid=user_without_rights(), read_only=True)
        self.wait_for_requests(1, timeout=20)
        os.kill(self.program.pid, signal.SIGTERM)
        self.assert_exits_with(1)
        self.assertIn(f"Unable to write to {self.folder.link_list}.", self.program.output())
        self.assertEqual(self.folder.read_link_list(), self.before, "the failed store should lose nothing")
        self.assert_no_box()


if __name__ == "__main__":
    unittest.main()
