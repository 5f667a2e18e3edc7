"""scripts/setup.sh on machines the test makes up: which packages are missing, whether the user
is root and whether sudo is there and works are told by stand-ins for dpkg-query, id and
sudo, and a stand-in apt-get records what it was asked to do."""

import subprocess
import tempfile
import unittest
from pathlib import Path

SETUP = Path(__file__).resolve().parents[2] / "scripts" / "setup.sh"
ROOT_COMMAND = "apt-get update && apt-get install -y --no-install-recommends {}"

STAND_INS = {
    # Every package is installed but those named in $MISSING.
    "dpkg-query": '#!/bin/sh\nfor p in $MISSING; do [ "$p" = "$3" ] && exit 1; done\necho "install ok installed"\n',
    "id": '#!/bin/sh\necho "$USER_ID"\n',
    "apt-get": '#!/bin/sh\necho "apt-get $*" >> "$CALLS"\n',
}
SUDO = {
    "works": '#!/bin/sh\necho "sudo" >> "$CALLS"\nexec "$@"\n',
    "refuses": '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n',
}


class Machine:
    def __init__(self, user_id, sudo=None, missing=()):
        self._temp = tempfile.TemporaryDirectory(prefix="project1-setup-")
        root = Path(self._temp.name)
        self.bin = root / "bin"
        self.bin.mkdir()
        self.calls = root / "calls.txt"
        for name, script in {**STAND_INS, **({"sudo": SUDO[sudo]} if sudo else {})}.items():
            (self.bin / name).write_text(script)
            (self.bin / name).chmod(0o755)
        for tool in ["grep", "env"]:
            (self.bin / tool).symlink_to(subprocess.check_output(["sh", "-c", f"command -v {tool}"], text=True).strip())
        self.environment = {
            "PATH": str(self.bin),
            "USER_ID": str(user_id),
            "MISSING": " ".join(missing),
            "CALLS": str(self.calls),
        }

    def setup(self, *args):
        return subprocess.run(
            ["/bin/bash", str(SETUP), *args], env=self.environment, capture_output=True, text=True, timeout=30
        )

    def recorded_calls(self):
        return self.calls.read_text().splitlines() if self.calls.exists() else []

    def cleanup(self):
        self._temp.cleanup()


class SetupTest(unittest.TestCase):
    def machine(self, **kwargs):
        machine = Machine(**kwargs)
        self.addCleanup(machine.cleanup)
        return machine

    def test_installs_what_is_missing_or_says_what_to_run_as_root(self):
        missing = ["cmake", "libwebkit2gtk-4.1-dev"]
        install = "apt-get install -y -q --no-install-recommends " + " ".join(missing)
        cases = [
            # (who, sudo, exit code, calls recorded, the root command printed)
            ("root", None, 0, ["apt-get update -q", install], False),
            ("user with sudo", "works", 0, ["sudo", "apt-get update -q", "sudo", install], False),
            ("user without sudo", None, 1, [], True),
            ("user whom sudo refuses", "refuses", 1, [], True),
        ]
        for who, sudo, code, calls, root_command in cases:
            with self.subTest(who=who):
                machine = self.machine(user_id=0 if who == "root" else 1000, sudo=sudo, missing=missing)
                result = machine.setup("program")
                self.assertEqual(result.returncode, code, result.stdout + result.stderr)
                self.assertEqual(machine.recorded_calls(), calls)
                command = ROOT_COMMAND.format(" ".join(missing))
                printed = any(line.strip() == command for line in result.stderr.splitlines())
                self.assertEqual(printed, root_command, result.stderr)

    def test_asks_nothing_when_every_package_is_there(self):
        machine = self.machine(user_id=1000)
        result = machine.setup("tests")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(machine.recorded_calls(), [])
        self.assertEqual(result.stdout + result.stderr, "")

    def test_extra_names_are_installed_with_the_path(self):
        machine = self.machine(user_id=0, missing=["gnuplot-nox"])
        machine.setup("tests", "gnuplot-nox").check_returncode()
        self.assertEqual(
            machine.recorded_calls(), ["apt-get update -q", "apt-get install -y -q --no-install-recommends gnuplot-nox"]
        )

    def test_the_program_path_brings_what_serves_the_accessibility_bus(self):
        # Screen readers reach the program's names through the accessibility bus, which the
        # session bus starts from this service file; without it every page process warns.
        service = Path("/usr/share/dbus-1/services/org.a11y.Bus.service")
        if not service.exists():
            self.skipTest(f"{service} is not installed here")
        owner = subprocess.run(["dpkg-query", "-S", str(service)], capture_output=True, text=True, check=True)
        package = owner.stdout.split(":")[0].strip()
        listed = subprocess.run(["bash", str(SETUP), "--list", "program"], capture_output=True, text=True, check=True)
        self.assertIn(package, listed.stdout.split())

    def test_an_unknown_path_is_refused(self):
        result = self.machine(user_id=0).setup("wszystko")
        self.assertEqual(result.returncode, 2)
        self.assertIn("usage", result.stderr)


if __name__ == "__main__":
    unittest.main()
