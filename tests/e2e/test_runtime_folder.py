"""WebKit's runtime folder, XDG_RUNTIME_DIR, and the Wayland socket in it. A folder the user
cannot enter (as after su from another user's session) made WebKit end the program at its
start, and without one WebKit's folders piled up in ~/.cache/.flatpak; the program gives
WebKit a folder of its own, gone when it ends. A Wayland socket named by its whole path
made WebKit end the program too; one in the runtime folder is named by its name alone."""

import os
import re
import time
import unittest

from harness.case import START_TIMEOUT, ProgramTestCase
from harness.program import user_without_rights
from harness.wayland import SOCKET, HeadlessWeston

OWN_FOLDER = re.compile(r"the browser's runtime files go to (\S+) instead, removed when the program ends")
STARTS = 3


class RuntimeFolderTest(ProgramTestCase):
    def setUp(self):
        super().setUp()
        self.temporary = self.folder.root / "tmp"  # where the program makes its folder
        self.temporary.mkdir(mode=0o1777)
        self.temporary.chmod(0o1777)

    def walk(self, environment, uid=None, pages=1):
        """Starts the program, sees `pages` pages requested, and closes it."""
        links = b"".join(b"%d=%s\n" % (i, self.url(f"/strona/{i}")) for i in range(2))
        self.folder.write_link_list(b"[info]\nrazem=1\nostatni=0\n[linki]\n" + links)
        if uid is not None:  # it stores its position at the close
            for path in (self.folder.folder, self.folder.link_list):
                os.chown(path, uid, uid)
        self.start_program(uid=uid, environment={"TMPDIR": str(self.temporary), **environment})
        self.wait_for_requests(pages, timeout=START_TIMEOUT)
        self.request_close()
        self.assert_exits_with(0)

    def start_on_weston_in(self, folder):
        """Starts the program on a Weston whose socket is in `folder`, named by its whole path."""
        self.enterContext(HeadlessWeston(folder))
        links = b"".join(b"%d=%s\n" % (i, self.url(f"/strona/{i}")) for i in range(2))
        self.start_program(b"[info]\nrazem=1\nostatni=0\n[linki]\n" + links,
                           environment={"GDK_BACKEND": "wayland", "WAYLAND_DISPLAY": str(folder / SOCKET)})

    def own_folders_left(self):
        return sorted(path.name for path in self.temporary.glob("Project1-runtime-*"))

    def test_a_runtime_folder_the_user_cannot_enter_is_replaced(self):
        uid = user_without_rights()
        closed = self.folder.root / "someone-elses-runtime"
        closed.mkdir()
        if uid is None:
            closed.chmod(0)  # not even its owner enters it
        else:
            closed.chmod(0o700)  # root's, and the program runs as another user

        self.walk({"XDG_RUNTIME_DIR": str(closed)}, uid=uid)

        said = OWN_FOLDER.search(self.program.output())
        self.assertIsNotNone(said, self.note())
        self.assertIn(f"XDG_RUNTIME_DIR={closed} is a folder this user may not enter", self.program.output())
        self.assertEqual(os.path.dirname(said.group(1)), str(self.temporary))
        self.assertEqual(self.own_folders_left(), [], "the program's own folder goes with it")
        closed.chmod(0o700)

    def test_without_a_runtime_folder_nothing_piles_up(self):
        flatpak = self.folder.home / ".cache" / ".flatpak"
        for start in range(STARTS):
            self.walk({"XDG_RUNTIME_DIR": None})

            self.assertNotIn("runtime files go to", self.program.output(), "an unset folder needs no word")
            left = sorted(path.name for path in flatpak.glob("webkit-*")) if flatpak.exists() else []
            self.assertEqual(left, [], f"after start {start + 1}")
            self.assertEqual(self.own_folders_left(), [], f"after start {start + 1}")

    def test_a_wayland_socket_named_by_its_whole_path_in_the_runtime_folder(self):
        self.start_on_weston_in(self.folder.home / "runtime")

        self.wait_for_requests(1, timeout=START_TIMEOUT)
        self.assertTrue(self.program.running(), self.note())

    def test_a_wayland_socket_outside_the_runtime_folder_gives_the_notice(self):
        elsewhere = self.folder.root / "weston"
        self.start_on_weston_in(elsewhere)

        deadline = time.monotonic() + START_TIMEOUT
        while "no page process can start now" not in self.program.output() and time.monotonic() < deadline:
            time.sleep(0.1)
        time.sleep(1)  # the first visit step, refused too
        self.assertTrue(self.program.running(), self.note())
        self.assertIn(f"WAYLAND_DISPLAY={elsewhere / SOCKET} names the display's socket by its whole path",
                      self.program.output())
        self.assertEqual(self.server.requests(), [])


if __name__ == "__main__":
    unittest.main()
