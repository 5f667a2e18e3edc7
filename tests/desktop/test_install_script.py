"""scripts/install.sh for a user with a fresh home: the program's folder, the menu entry and
the icon it places, an update that keeps the user's list, the uninstall, and the folders it
refuses: those in a git work tree, such as the user's clone, or in the source tree."""

import os
import shutil
import tempfile
import time
import unittest
from pathlib import Path

from installing import (
    EXAMPLE_LIST,
    SOURCE,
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


class FolderTest(InstallTestCase):
    """Where the program goes, and the folders where the untracked program and list would be
    lost to git clean -x."""

    def assert_nothing_placed(self, *folders):
        for folder in folders:
            self.assertFalse((folder / "Project1").is_file(), folder)
            self.assertFalse((folder / "linki.ini").exists(), folder)
        self.assertFalse(self.user.entry.exists())

    def clone_at(self, folder, git_entry="folder"):
        """A folder made a git work tree: its .git a folder, or a file as in a linked work tree."""
        folder.mkdir(parents=True, exist_ok=True)
        if git_entry == "folder":
            (folder / ".git").mkdir()
        else:
            (folder / ".git").write_text("gitdir: /elsewhere/.git/worktrees/x\n")
        return folder

    def test_without_a_folder_it_goes_to_programs_unless_an_earlier_install_is_in_project1(self):
        programs, earlier = self.user.home / "Programs" / "Project1", self.user.home / "Project1"
        cases = [
            # (what the home holds before, where the program goes, the folder left alone)
            ("nothing", programs, earlier),
            ("an earlier install in ~/Project1", earlier, programs),
        ]
        for before, folder, other in cases:
            with self.subTest(before=before):
                if folder == earlier:
                    self.install("--executable", self.user.recorder("earlier"), earlier)
                    (earlier / "linki.ini").write_bytes(EDITED_LIST)
                newer = self.user.recorder("newer")

                self.install("--executable", newer)

                self.assertEqual((folder / "Project1").read_bytes(), newer.read_bytes())
                self.assertFalse(other.exists())
                self.user.started_file.unlink(missing_ok=True)
                self.assertEqual(self.user.launch(self.user.entry).returncode, 0)
                self.assertEqual(self.wait_started(), (str(folder / "Project1"), str(folder)))
                self.install("--uninstall")
                self.assertFalse((folder / "Project1").exists())
                if folder == earlier:
                    self.assertEqual((earlier / "linki.ini").read_bytes(), EDITED_LIST)
                shutil.rmtree(folder, ignore_errors=True)

    def test_a_folder_in_a_git_work_tree_is_refused_before_anything_is_placed(self):
        home = self.user.home
        cases = {
            "the clone itself": lambda: self.clone_at(home / "Project1"),
            "a folder in a clone": lambda: self.clone_at(home / "src" / "Project1") / "build" / "out",
            "a linked work tree": lambda: self.clone_at(home / "worktree", git_entry="file") / "install",
            "a link to a clone": lambda: self.symlink(home / "przez-link", self.clone_at(home / "klon")),
        }
        for name, make in cases.items():
            with self.subTest(name):
                folder = make()
                result = self.failed_install("--executable", self.user.recorder(), folder)
                self.assertIn(f"Not installing into {folder}: it lies in the git work tree", result.stderr)
                self.assertIn(f"bash scripts/install.sh {home / 'Programs' / 'Project1'}", result.stderr)
                self.assert_nothing_placed(folder)

    def symlink(self, link, target):
        link.symlink_to(target)
        return link

    def test_a_folder_in_the_source_tree_is_refused(self):
        # A source tree without git, as from a tarball: a copy of what install.sh reads.
        source = Path(tempfile.mkdtemp(prefix="project1-source-"))
        self.addCleanup(shutil.rmtree, source)
        for part in ["scripts", "desktop", "example"]:
            shutil.copytree(SOURCE / part, source / part)
        shutil.copy(SOURCE / "CMakeLists.txt", source)
        for folder in [source, source / "Project1"]:
            with self.subTest(folder=folder.name):
                script = source / "scripts" / "install.sh"
                result = self.user.install_with(script, "--executable", self.user.recorder(), folder)
                self.assertNotEqual(result.returncode, 0, result.stdout)
                self.assertIn(f"it lies in the source tree {source}", result.stderr)
                self.assert_nothing_placed(folder)

    def test_an_earlier_install_in_a_clone_is_refused_and_the_way_out_it_names_keeps_the_list(self):
        clone = self.clone_at(self.user.home / "Project1")
        (clone / "Project1").write_bytes(b"#!/bin/sh\n# earlier\n")
        (clone / "Project1").chmod(0o755)
        (clone / "linki.ini").write_bytes(EDITED_LIST)

        result = self.failed_install("--executable", self.user.recorder())

        self.assertIn(f"An earlier install lies in the git work tree {clone}", result.stderr)
        self.assertEqual((clone / "linki.ini").read_bytes(), EDITED_LIST)
        self.assertFalse((self.user.home / "Programs").exists())
        # The commands the message names, in its order.
        commands = [line.strip() for line in result.stderr.splitlines() if line.startswith("  ")]
        self.assertEqual(len(commands), 3, result.stderr)
        self.assertIn("git clean -x deletes it", self.install(*commands[0].split()[2:]).stdout)
        mkdir, move = commands[1].split(" && ")
        Path(mkdir.split()[-1]).mkdir(parents=True)
        shutil.move(move.split()[1], move.split()[2])
        self.install("--executable", self.user.recorder("newer"), *commands[2].split()[2:])

        folder = self.user.home / "Programs" / "Project1"
        self.assertEqual((folder / "linki.ini").read_bytes(), EDITED_LIST)
        self.assertEqual(sorted(p.name for p in clone.iterdir()), [".git"])

    def test_a_folder_whose_project1_is_a_folder_is_refused(self):
        # The home, say, where ~/Project1 is the user's clone.
        folder = self.user.root / "dom"
        (folder / "Project1").mkdir(parents=True)
        result = self.failed_install("--executable", self.user.recorder(), folder)
        self.assertIn(f"{folder}/Project1 is a folder", result.stderr)
        self.assertEqual(list((folder / "Project1").iterdir()), [])
        self.assertFalse((folder / "linki.ini").exists())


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
