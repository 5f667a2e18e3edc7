"""Causes that make every page process fail at its launch, there from the start: WebKit
would end the program before its first page. The program sees each before a launch, and
the walk goes on with the notice in the browser area, a line on standard error naming the
cause and the remedy, and the position stored at the close."""

import os
import subprocess
import time
import unittest

from harness.case import START_TIMEOUT, ProgramTestCase

REFUSED = "Project1: no page process can start now ("
LINKS = 5
# The X display's socket folder hidden in a mount namespace of the program's own: the
# display is reached through its abstract socket only, as in a container with a /tmp of its
# own that shares the host's network. As a user who is not root, the namespace maps it to root.
HIDDEN_X11_SOCKETS = "mount -t tmpfs none /tmp/.X11-unix && exec \"$@\""


def own_mounts():
    return ["unshare", "--mount", "--propagation", "private"] + ([] if os.geteuid() == 0 else ["--map-root-user"])


class LaunchChecksTest(ProgramTestCase):
    def refused_visits(self):
        return [line for line in self.program.output().splitlines() if line.startswith(REFUSED) and "next visit" in line]

    def refusals_come(self, count):
        deadline = time.monotonic() + START_TIMEOUT
        while len(self.refused_visits()) < count and time.monotonic() < deadline:
            time.sleep(0.05)
        return len(self.refused_visits()) >= count

    def walk_with_the_notice(self, told, prefix=()):
        """Starts the walk, lets it take a step at the fast pace, closes it; the visits were
        refused for the cause `told`, and the position reached is stored."""
        links = b"".join(b"%d=%s\n" % (i, self.url(f"/strona/{i}")) for i in range(LINKS))
        self.start_program(b"[info]\nrazem=%d\nostatni=0\n[linki]\n" % (LINKS - 1) + links, prefix=prefix)

        self.main_window()
        self.assertTrue(self.refusals_come(1), "link 0 was not refused" + self.note())
        self.assert_no_box()
        self.click_speed_up()  # link 1 follows at once, and stays for FAST_WAIT
        self.assertTrue(self.refusals_come(2), "link 1 was not refused" + self.note())
        self.assert_no_box()
        self.request_close()
        self.assert_exits_with(0)

        visits = self.refused_visits()
        self.assertEqual(self.server.requests(), [], "no page may load" + self.note())
        self.assertEqual(len(visits), 2, "a refusal for each of links 0 and 1" + self.note())
        for line in visits:
            self.assertIn(told, line)
        self.assertIn(b"ostatni=2", self.folder.read_link_list(), self.note())

    def test_a_data_folder_that_is_a_file(self):
        data = self.folder.home / ".local" / "share" / "Project1"
        data.parent.mkdir(parents=True, exist_ok=True)
        data.write_text("nie folder\n")

        self.walk_with_the_notice(f"the program's folder for what sites store, {data}, is not a folder; "
                                  f"rename or remove {data}")

    def test_an_x_display_reached_only_through_its_abstract_socket(self):
        prefix = [*own_mounts(), "sh", "-c", HIDDEN_X11_SOCKETS, "hidden-x11-sockets"]
        if subprocess.run([*prefix, "true"], capture_output=True, timeout=10).returncode != 0:
            self.skipTest("no mount namespace with a folder of its own on /tmp/.X11-unix can be made here")

        self.walk_with_the_notice(f"the X display {self.display.name} has no socket /tmp/.X11-unix/X"
                                  f"{self.display.name[1:]}", prefix)


if __name__ == "__main__":
    unittest.main()
