"""Without a graphical desktop the program says so in one line and ends with an error,
leaving the list as it was."""

import os
import unittest

from harness.program import Program, ProgramFolder

LINK_LIST = b"[info]\nrazem=1\nostatni=1\n[linki]\n0=http://127.0.0.1:9/\n1=http://127.0.0.1:9/\n"
SAID = ("graphical desktop", "DISPLAY or WAYLAND_DISPLAY")


def unused_x_display():
    number = 4099
    while os.path.exists(f"/tmp/.X11-unix/X{number}"):
        number += 1
    return f":{number}"


class NoDisplayTest(unittest.TestCase):
    def test_says_it_needs_a_desktop_and_ends_with_an_error(self):
        cases = [
            # (what, DISPLAY, other variables)
            ("neither variable set", None, {}),
            ("an X display that is not there", unused_x_display(), {}),
            ("a Wayland display that is not there", None, {"WAYLAND_DISPLAY": "project1-no-such-wayland-0"}),
        ]
        for what, display, environment in cases:
            with self.subTest(what):
                folder = ProgramFolder()
                self.addCleanup(folder.cleanup)
                folder.write_link_list(LINK_LIST)
                program = Program(folder, display, environment=environment).start()
                self.addCleanup(program.stop)

                code = program.wait(30)
                lines = [line for line in program.output().splitlines() if line.strip()]

                self.assertNotIn(code, (None, 0), program.output())
                self.assertEqual(len(lines), 1, program.output())
                for words in SAID:
                    self.assertIn(words, lines[0])
                self.assertEqual(folder.read_link_list(), LINK_LIST)


if __name__ == "__main__":
    unittest.main()
