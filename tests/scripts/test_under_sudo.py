"""The scripts that build in the source tree, run through sudo: root would leave a build the
user cannot change, so they refuse and say how to run them; root's own runs (CI's, and any
in a tree that is root's) go on. They run on a copy of the scripts, with stand-ins for id
(the user), sudo, apt-get and cmake that record what they were asked to do."""

import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
SCRIPTS = ["run.sh", "test.sh", "build.sh", "install.sh"]
A_USER = 1000  # the owner of the copy when the test runs as root

STAND_INS = {
    "id": '#!/bin/sh\necho "$USER_ID"\n',
    "dpkg-query": '#!/bin/sh\necho "install ok installed"\n',
    "sudo": '#!/bin/sh\necho "sudo $*" >> "$CALLS"\n',
    "apt-get": '#!/bin/sh\necho "apt-get $*" >> "$CALLS"\n',
    "cmake": '#!/bin/sh\necho "cmake $*" >> "$CALLS"\n',
    "ctest": '#!/bin/sh\necho "ctest $*" >> "$CALLS"\n',
}


class Tree:
    """A copy of the scripts and the files they read, owned by `owner`, and a home."""

    def __init__(self, owner):
        self._temp = tempfile.TemporaryDirectory(prefix="project1-sudo-")
        top = Path(self._temp.name)
        self.root = top / "Project1"
        for part in ["scripts", "desktop", "example"]:
            shutil.copytree(SOURCE / part, self.root / part)
        shutil.copy(SOURCE / "CMakeLists.txt", self.root)
        self.bin = top / "bin"
        self.bin.mkdir()
        for name, script in STAND_INS.items():
            (self.bin / name).write_text(script)
            (self.bin / name).chmod(0o755)
        self.calls = top / "calls.txt"
        self.home = top / "home"
        self.home.mkdir()
        if os.stat(self.root).st_uid != owner:
            os.chown(self.root, owner, owner)  # the test runs as root here

    def run(self, script, user_id, sudo_uid):
        environment = {
            "PATH": f"{self.bin}:/usr/bin:/bin",
            "HOME": str(self.home),
            "USER_ID": str(user_id),
            "CALLS": str(self.calls),
        }
        if sudo_uid is not None:
            environment.update({"SUDO_UID": str(sudo_uid), "SUDO_USER": "jan", "SUDO_COMMAND": "/bin/bash"})
        return subprocess.run(
            ["bash", str(self.root / "scripts" / script)],
            env=environment,
            capture_output=True,
            text=True,
            timeout=60,
            stdin=subprocess.DEVNULL,
        )

    def recorded_calls(self):
        return self.calls.read_text().splitlines() if self.calls.exists() else []

    def cleanup(self):
        self._temp.cleanup()


class UnderSudoTest(unittest.TestCase):
    def test_a_users_tree_is_not_built_through_sudo_and_roots_own_runs_go_on(self):
        user = os.getuid() or A_USER  # who the tree belongs to
        cases = [
            # (who runs it, the tree's owner, id -u, SUDO_UID, refused)
            ("the tree's owner through sudo", user, 0, user, True),
            ("root, as CI runs it", 0, 0, None, False),
            ("root through sudo", 0, 0, 0, False),
            ("a user through sudo in root's tree", 0, 0, user, False),
            ("the tree's owner", user, user, None, False),
        ]
        for who, owner, user_id, sudo_uid, refused in cases:
            for script in SCRIPTS:
                with self.subTest(who=who, script=script):
                    if owner != os.getuid() and os.getuid() != 0:
                        self.skipTest("only root may give the tree to another owner")
                    tree = Tree(owner)
                    self.addCleanup(tree.cleanup)
                    result = tree.run(script, user_id, sudo_uid)
                    built = any(call.startswith("cmake ") for call in tree.recorded_calls())
                    self.assertEqual(built, not refused, result.stdout + result.stderr)
                    if refused:
                        self.assertEqual(result.returncode, 1)
                        self.assertIn(f"Run it as yourself, without sudo: bash scripts/{script}", result.stderr)
                        self.assertEqual(tree.recorded_calls(), [])
                        self.assertEqual(sorted(p.name for p in tree.root.iterdir()),
                                         ["CMakeLists.txt", "desktop", "example", "scripts"])


if __name__ == "__main__":
    unittest.main()
