"""The installed program started from its menu entry on a display of its own: it walks the
list in its folder, from the position stored there, and stores the position back there."""

import contextlib
import os
import signal
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))

from harness.case import BOX_TITLE, MAIN_WINDOW_TITLE, SPEED_UP_BUTTON, START_TIMEOUT  # noqa: E402
from harness.desktop import Desktop  # noqa: E402
from harness.display import VirtualDisplay  # noqa: E402
from harness.pages import PageServer  # noqa: E402
from installing import UserHome, built_program, entry_values, require_tool  # noqa: E402


class InstalledProgramTest(unittest.TestCase):
    def setUp(self):
        stack = contextlib.ExitStack()
        self.addCleanup(stack.close)
        self.display = stack.enter_context(VirtualDisplay())
        self.server = stack.enter_context(PageServer())
        self.user = UserHome()
        stack.callback(self.user.cleanup)
        self.desktop = Desktop(self.display.name)
        self.output = self.user.root / "output.txt"

    def test_starts_from_the_menu_and_walks_the_list_of_its_folder(self):
        folder = self.user.root / "Mój Project1"
        installed = self.user.install("--executable", built_program(), folder)
        self.assertEqual(installed.returncode, 0, installed.stderr)
        # Two links, resumed at the second: the walk shows it alone, then ends at the list's end.
        link_list = (
            "[info]\nrazem=1\nostatni=1\n[linki]\n"
            f"0={self.server.url('/strona/0')}\n1={self.server.url('/strona/1')}\n"
        ).encode()
        (folder / "linki.ini").write_bytes(link_list)

        launcher = self.launch_from_menu()

        requests = self.server.wait_for_requests(1, START_TIMEOUT)
        self.assertEqual([r.path for r in requests], ["/strona/1"], self.note())
        running = self.running_copies(launcher.pid, folder / "Project1")
        self.assertTrue(running, "the installed program is not what runs" + self.note())
        self.click_speed_up()
        box = self.desktop.wait_for_window(BOX_TITLE, 10)
        self.assertIsNotNone(box, "no end box after the last page" + self.note())
        self.desktop.press_key(box, "Return")
        self.assertTrue(self.wait_until_ended(launcher.pid, folder / "Project1"), "it still runs" + self.note())

        self.assertEqual((folder / "linki.ini").read_bytes(), link_list.replace(b"ostatni=1", b"ostatni=0"))
        self.assertEqual([r.path for r in self.server.requests()], ["/strona/1"])

    def launch_from_menu(self):
        """gio launch, in a session of its own that the program it starts stays in."""
        require_tool("gio", "libglib2.0-bin")
        with open(self.output, "wb") as output:
            launcher = subprocess.Popen(
                ["gio", "launch", str(self.user.entry)],
                env=self.user.environment(DISPLAY=self.display.name, NO_AT_BRIDGE="1"),
                cwd=self.user.root,
                stdin=subprocess.DEVNULL,
                stdout=output,
                stderr=subprocess.STDOUT,
                start_new_session=True,
            )
        self.addCleanup(self.end_session, launcher)
        return launcher

    @staticmethod
    def running_copies(session, executable):
        """The live processes of `session` that run `executable`."""
        found = []
        for entry in Path("/proc").iterdir():
            with contextlib.suppress(OSError, ValueError):
                state, _, group = entry.joinpath("stat").read_text().rsplit(")", 1)[1].split()[:3]
                if int(group) == session and state != "Z" and Path(os.readlink(entry / "exe")) == executable:
                    found.append(int(entry.name))
        return found

    def wait_until_ended(self, session, executable, timeout=10):
        deadline = time.monotonic() + timeout
        while self.running_copies(session, executable):
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.05)
        return True

    @staticmethod
    def end_session(launcher):
        with contextlib.suppress(ProcessLookupError):
            os.killpg(launcher.pid, signal.SIGKILL)
        launcher.wait()

    def click_speed_up(self):
        window = self.desktop.wait_for_window(MAIN_WINDOW_TITLE, START_TIMEOUT)
        self.assertIsNotNone(window, "the main window did not show" + self.note())
        # A dock on X11 files the window under the entry whose StartupWMClass is the window's
        # class; one on Wayland under the entry named after the app id, which is the same.
        name, window_class = self.desktop.window_class(window)
        self.assertEqual(window_class, entry_values(self.user.entry)["StartupWMClass"])
        self.assertEqual(name, window_class)
        installed = [p.name for p in (self.user.data / "applications").iterdir()]
        self.assertEqual(installed, [f"{window_class}.desktop"])
        x, y, _, _ = self.desktop.geometry(window)
        left, top, width, height = SPEED_UP_BUTTON
        self.desktop.click(x + left + width // 2, y + top + height // 2)

    def note(self):
        text = self.output.read_text(errors="replace") if self.output.exists() else ""
        return "\n--- output ---\n" + text


if __name__ == "__main__":
    unittest.main()
