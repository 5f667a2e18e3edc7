"""The user's configuration (LINKWALKER_DEVELOPER off, as scripts/run.sh and install.sh
configure) on a machine without the test tools: CMake is told that GoogleTest, Google
Benchmark and Python are not there, and still configures the program alone."""

import subprocess
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
WITHOUT_TEST_TOOLS = [f"-DCMAKE_DISABLE_FIND_PACKAGE_{name}=ON" for name in ["GTest", "benchmark", "Python3"]]


def configure(build, developer):
    return subprocess.run(
        ["cmake", "-S", str(SOURCE), "-B", str(build), f"-DLINKWALKER_DEVELOPER={developer}", *WITHOUT_TEST_TOOLS],
        capture_output=True,
        text=True,
        timeout=120,
    )


def targets(build):
    listing = subprocess.run(
        ["cmake", "--build", str(build), "--target", "help"], capture_output=True, text=True, check=True
    ).stdout
    return {line.split()[1] for line in listing.splitlines() if line.startswith("... ")}


class ConfigureTest(unittest.TestCase):
    def setUp(self):
        temp = tempfile.TemporaryDirectory(prefix="project1-configure-")
        self.addCleanup(temp.cleanup)
        self.build = Path(temp.name)

    def test_the_users_build_needs_no_test_tools_and_has_only_the_program(self):
        result = configure(self.build, "OFF")

        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        built = targets(self.build)
        self.assertIn("Project1", built)
        self.assertEqual({"window_tests", "faults_tests", "LoadLinkList_bench", "Floor"} & built, set())
        self.assertFalse((self.build / "CTestTestfile.cmake").exists())

    def test_the_developers_build_needs_them(self):
        # Shows that the stand-in for a machine without the tools holds: the full build fails on it.
        result = configure(self.build, "ON")

        self.assertNotEqual(result.returncode, 0)
        self.assertIn("GTest", result.stderr)


if __name__ == "__main__":
    unittest.main()
