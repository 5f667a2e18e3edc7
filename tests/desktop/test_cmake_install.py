"""cmake --install for packagers: the folder layout install.sh gives a user, with the project's
version in the menu entry, the user's list kept, and an entry that names the prefix when
the files are staged in DESTDIR."""

import os
import subprocess
import unittest
from pathlib import Path

from installing import (
    EXAMPLE_LIST,
    ENTRY_NAME,
    ICON_PATH,
    OLD_ENTRY_NAME,
    UserHome,
    built_program,
    entry_values,
    files_under,
    project_version,
    validate,
)


def cmake_install(prefix, destdir=None):
    environment = dict(os.environ)
    environment.pop("DESTDIR", None)
    if destdir is not None:
        environment["DESTDIR"] = str(destdir)
    build = os.environ.get("BUILD_DIR") or built_program().parent
    return subprocess.run(
        ["cmake", "--install", str(build), "--prefix", str(prefix)],
        env=environment,
        capture_output=True,
        text=True,
        timeout=60,
    )


class CmakeInstallTest(unittest.TestCase):
    def setUp(self):
        self.user = UserHome()
        self.addCleanup(self.user.cleanup)

    def install(self, prefix, destdir=None):
        result = cmake_install(prefix, destdir)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return result

    def test_gives_the_layout_of_the_install_script_with_the_project_version(self):
        prefix = self.user.root / "pakiet z programem"
        self.install(prefix)

        by_script = self.user.root / "skrypt"
        self.user.install("--executable", built_program(), by_script).check_returncode()
        script_layout = [Path(p.name) for p in files_under(by_script)] + [
            Path("share") / p for p in files_under(self.user.data)
        ]
        self.assertEqual(files_under(prefix), sorted(script_layout))

        entry = prefix / "share" / "applications" / ENTRY_NAME
        self.assertEqual(validate(entry), "")
        self.assertEqual(entry_values(entry)["X-LinkWalker-Version"], project_version())
        self.assertEqual(entry_values(entry)["Path"], str(prefix))
        # The same entry as the script's, but for its own folder.
        self.assertEqual(
            entry.read_text().replace(str(prefix), "FOLDER"),
            self.user.entry.read_text().replace(str(by_script), "FOLDER"),
        )
        self.assertEqual((prefix / "linki.ini").read_bytes(), EXAMPLE_LIST.read_bytes())
        self.assertEqual((prefix / "Project1").read_bytes(), built_program().read_bytes())
        self.assertTrue((prefix / "share" / ICON_PATH).exists())

    def test_installing_again_keeps_the_edited_list_and_one_entry(self):
        prefix = self.user.root / "Project1"
        self.install(prefix)
        edited = b"[info]\r\nrazem=0\r\nostatni=3"
        (prefix / "linki.ini").write_bytes(edited)
        applications = prefix / "share" / "applications"
        (applications / ENTRY_NAME).rename(applications / OLD_ENTRY_NAME)  # as an earlier version left it

        self.install(prefix)

        self.assertEqual((prefix / "linki.ini").read_bytes(), edited)
        self.assertEqual([p.name for p in applications.iterdir()], [ENTRY_NAME])

    def test_a_staged_install_names_the_prefix(self):
        stage = self.user.root / "stage"
        self.install("/opt/project1", destdir=stage)

        entry = stage / "opt" / "project1" / "share" / "applications" / ENTRY_NAME
        values = entry_values(entry)
        self.assertEqual(values["Exec"], '"/opt/project1/Project1"')
        self.assertEqual(values["Path"], "/opt/project1")
        self.assertTrue((stage / "opt" / "project1" / "Project1").exists())
        self.assertTrue((stage / "opt" / "project1" / "linki.ini").exists())

    def test_a_prefix_no_entry_can_name_fails_before_anything_is_placed(self):
        prefix = self.user.root / "sto%procent"
        result = cmake_install(prefix)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("cannot name this folder", result.stderr)
        self.assertFalse(prefix.exists())


if __name__ == "__main__":
    unittest.main()
