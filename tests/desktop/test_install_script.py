"""scripts/install.sh for a user with a fresh home: the program's folder, the menu entry and
the icon it places, an update that keeps the user's list, and the uninstall."""

import os
import time
import unittest
from pathlib import Path

from installing import (
    EXAMPLE_LIST,
    ICON_PATH,
    ICON_SOURCE,
    OLD_ENTRY_NAME,
    UserHome,
    built_program,
    entry_values,
    files_under,
    project_version,
    validate,
)

# A list as a user leaves it: CRLF and LF lines, a comment, a byte that is not UTF-8 and no
# final line end.
EDITED_LIST = b"; moja lista\r\n[info]\r\nrazem=1\nostatni=1\r\n[linki]\r\n0=strona \xb3\r\n1=http://127.0.0.1/"


class InstallTestCase(unittest.TestCase):
    def setUp(self):
        self.user = UserHome()
        self.addCleanup(self.user.cleanup)

    def install(self, *args):
        result = self.user.install(*args)
        self.assertEqual(result.returncode, 0, f"install.sh {args} failed:\n{result.stdout}{result.stderr}")
        return result

    def failed_install(self, *args):
        result = self.user.install(*args)
        self.assertNotEqual(result.returncode, 0, f"install.sh {args} should fail:\n{result.stdout}")
        return result

    def as_installed_before_the_rename(self):
        """Gives the entry the name earlier versions installed it under, as an update finds it."""
        old = self.user.entry.with_name(OLD_ENTRY_NAME)
        self.user.entry.rename(old)
        return old

    def wait_started(self, timeout=10):
        """How the recorder was started; gio returns once it is spawned, it writes a moment later."""
        deadline = time.monotonic() + timeout
        while self.user.started() is None and time.monotonic() < deadline:
            time.sleep(0.02)
        return self.user.started()


class InstallTest(InstallTestCase):
    def test_places_the_program_the_example_list_a_valid_entry_and_the_icon(self):
        folder = self.user.root / "Project1"
        self.install("--executable", built_program(), folder)

        self.assertEqual(files_under(folder), [Path("Project1"), Path("linki.ini")])
        installed = folder / "Project1"
        self.assertEqual(installed.read_bytes(), built_program().read_bytes())
        self.assertTrue(os.access(installed, os.X_OK))
        self.assertEqual((folder / "linki.ini").read_bytes(), EXAMPLE_LIST.read_bytes())

        self.assertEqual(validate(self.user.entry), "")
        values = entry_values(self.user.entry)
        self.assertEqual(values["Type"], "Application")
        self.assertEqual(values["X-LinkWalker-Version"], project_version())
        self.assertEqual(self.user.data / ICON_PATH.parent / (values["Icon"] + ".svg"), self.user.icon)
        self.assertEqual(self.user.icon.read_bytes(), ICON_SOURCE.read_bytes())

    def test_the_menu_starts_the_program_in_its_folder(self):
        # Folder names that need quoting in the entry's command, or escaping in its values.
        names = ["Project1", "dwa słowa", 'znaki $HOME "cudzysłów" `polecenie` \\ukośnik; & | * ? # ( )']
        for name in names:
            with self.subTest(name=name):
                folder = self.user.root / name
                self.install("--executable", self.user.recorder(), folder)
                self.assertEqual(validate(self.user.entry), "")
                self.user.started_file.unlink(missing_ok=True)

                launched = self.user.launch(self.user.entry)

                self.assertEqual(launched.returncode, 0, launched.stderr)
                self.assertEqual(self.wait_started(), (str(folder / "Project1"), str(folder)))

    def test_a_relative_folder_is_named_from_the_current_one(self):
        self.install("--executable", self.user.recorder(), "programy/../Project1")
        folder = self.user.root / "Project1"
        self.assertTrue((folder / "Project1").exists())
        self.assertEqual(self.user.launch(self.user.entry).returncode, 0)
        self.assertEqual(self.wait_started(), (str(folder / "Project1"), str(folder)))

    def test_a_folder_no_entry_can_name_is_refused_before_anything_is_placed(self):
        for name in ["sto%procent", "dwie\nlinie"]:
            with self.subTest(name=name):
                folder = self.user.root / name
                result = self.failed_install("--executable", self.user.recorder(), folder)
                self.assertIn("cannot name this folder", result.stderr)
                self.assertFalse(folder.exists())
                self.assertFalse(self.user.entry.exists())

    def test_a_missing_executable_is_refused(self):
        folder = self.user.root / "Project1"
        result = self.failed_install("--executable", self.user.root / "nie-ma", folder)
        self.assertIn("Not an executable", result.stderr)
        self.assertFalse(self.user.entry.exists())


class UpdateTest(InstallTestCase):
    def test_a_second_install_updates_the_program_and_keeps_the_edited_list(self):
        folder = self.user.root / "Project1"
        self.install("--executable", self.user.recorder("first"), folder)
        (folder / "linki.ini").write_bytes(EDITED_LIST)

        newer = self.user.recorder("second")
        result = self.install("--executable", newer, folder)

        self.assertEqual((folder / "Project1").read_bytes(), newer.read_bytes())
        self.assertEqual((folder / "linki.ini").read_bytes(), EDITED_LIST)
        self.assertIn("Kept the link list", result.stdout)
        self.assertEqual(sorted(p.name for p in folder.iterdir()), ["Project1", "linki.ini"])

    def test_an_entry_of_the_earlier_name_is_replaced_so_the_menu_has_one(self):
        folder = self.user.root / "Project1"
        self.install("--executable", self.user.recorder("first"), folder)
        self.as_installed_before_the_rename()

        self.install("--executable", self.user.recorder("second"), folder)

        self.assertEqual([p.name for p in self.user.entry.parent.iterdir()], [self.user.entry.name])
        self.assertEqual(validate(self.user.entry), "")


class UninstallTest(InstallTestCase):
    def test_removes_the_program_entry_and_icon_and_keeps_the_list(self):
        folder = self.user.root / "Project1"
        self.install("--executable", built_program(), folder)
        (folder / "linki.ini").write_bytes(EDITED_LIST)

        result = self.install("--uninstall", folder)

        self.assertEqual(sorted(p.name for p in folder.iterdir()), ["linki.ini"])
        self.assertEqual((folder / "linki.ini").read_bytes(), EDITED_LIST)
        self.assertEqual(files_under(self.user.data), [])
        self.assertIn("Kept the link list", result.stdout)

    def test_an_entry_of_the_earlier_name_is_removed_with_the_program(self):
        folder = self.user.root / "Project1"
        self.install("--executable", self.user.recorder(), folder)
        self.as_installed_before_the_rename()

        self.install("--uninstall", folder)

        self.assertEqual(files_under(self.user.data), [])

    def test_a_folder_left_empty_is_removed(self):
        folder = self.user.root / "Project1"
        self.install("--executable", self.user.recorder(), folder)
        (folder / "linki.ini").unlink()

        self.install("--uninstall", folder)

        self.assertFalse(folder.exists())

    def test_the_entry_of_a_later_install_elsewhere_stays(self):
        first, second = self.user.root / "pierwszy", self.user.root / "drugi"
        self.install("--executable", self.user.recorder(), first)
        self.install("--executable", self.user.recorder(), second)

        result = self.install("--uninstall", first)

        self.assertFalse((first / "Project1").exists())
        self.assertIn("Kept the menu entry", result.stdout)
        self.assertTrue(self.user.icon.exists())
        self.assertEqual(self.user.launch(self.user.entry).returncode, 0)
        started = self.wait_started()
        self.assertEqual(started, (str(second / "Project1"), str(second)))

    def test_nothing_installed_is_reported(self):
        result = self.failed_install("--uninstall", self.user.root / "Project1")
        self.assertIn("not installed", result.stderr)


if __name__ == "__main__":
    unittest.main()
