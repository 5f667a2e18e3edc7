"""What the install tests share: scripts/install.sh and cmake --install run for a user with a
fresh home in a temporary folder, the files they leave, the menu entry read and started as
a desktop's menu starts it (through GLib's `gio launch`)."""

import os
import shutil
import subprocess
import tempfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
INSTALL_SCRIPT = SOURCE / "scripts" / "install.sh"
EXAMPLE_LIST = SOURCE / "example" / "linki.ini"
ICON_SOURCE = SOURCE / "desktop" / "linkwalker-project1.svg"
ENTRY_NAME = os.environ.get("APP_ID", "(APP_ID is not set)") + ".desktop"
OLD_ENTRY_NAME = "linkwalker-project1.desktop"  # the entry's name in earlier versions
ICON_PATH = Path("icons/hicolor/scalable/apps/linkwalker-project1.svg")

# A stand-in for Project1 that writes how it was started (its path and working folder) into
# the file $STARTED_FILE, so a test sees what the menu entry runs.
RECORDER = '#!/bin/sh\nprintf "%s\\n%s\\n" "$0" "$(pwd)" > "$STARTED_FILE"\n'


def require_tool(tool, package):
    """Fails in one line naming the Debian package when `tool` is not on the PATH."""
    if shutil.which(tool) is None:
        raise RuntimeError(f"{tool} not found: install the Debian package {package} (bash scripts/setup.sh tests does)")


def required_environment(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f"{name} must be set (ctest sets it)")
    return value


def built_program():
    return Path(required_environment("PROJECT1"))


def project_version():
    return required_environment("PROJECT_VERSION")


class UserHome:
    """A temporary folder holding a fresh HOME (with its XDG folders) and room for the
    folders a test installs into."""

    def __init__(self):
        self._temp = tempfile.TemporaryDirectory(prefix="project1-install-")
        self.root = Path(self._temp.name)
        self.home = self.root / "home"
        self.data = self.home / ".local" / "share"
        self.runtime = self.home / "runtime"
        self.home.mkdir()
        self.runtime.mkdir(mode=0o700)
        self.started_file = self.root / "started.txt"

    @property
    def entry(self):
        return self.data / "applications" / ENTRY_NAME

    @property
    def icon(self):
        return self.data / ICON_PATH

    def environment(self, **extra):
        return {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(self.home),
            "XDG_DATA_HOME": str(self.data),
            "XDG_CONFIG_HOME": str(self.home / ".config"),
            "XDG_CACHE_HOME": str(self.home / ".cache"),
            "XDG_RUNTIME_DIR": str(self.runtime),
            "LANG": "C.UTF-8",
            "STARTED_FILE": str(self.started_file),
            **extra,
        }

    def install(self, *args):
        """Runs install.sh with `args`; the completed process, output as text."""
        return self.install_with(INSTALL_SCRIPT, *args)

    def install_with(self, script, *args):
        """Runs the install script `script` (a copy elsewhere) with `args`."""
        return subprocess.run(
            ["bash", str(script), *map(str, args)],
            env=self.environment(),
            cwd=self.root,
            capture_output=True,
            text=True,
            timeout=120,
        )

    def recorder(self, name="recorder"):
        """A new stand-in executable for Project1 (see RECORDER); its content carries `name`."""
        path = self.root / name
        path.write_text(RECORDER + f"# {name}\n")
        path.chmod(0o755)
        return path

    def launch(self, entry, **extra_environment):
        """Starts the entry as a menu does; returns the launcher's completed process."""
        require_tool("gio", "libglib2.0-bin")
        return subprocess.run(
            ["gio", "launch", str(entry)],
            env=self.environment(**extra_environment),
            cwd=self.root,
            capture_output=True,
            text=True,
            timeout=30,
        )

    def started(self):
        """(executable, working folder) the recorder wrote, or None when it did not run."""
        try:
            executable, folder = self.started_file.read_text().splitlines()
        except FileNotFoundError:
            return None
        return executable, folder

    def cleanup(self):
        self._temp.cleanup()


def files_under(folder):
    """The files and links below `folder`, as paths relative to it."""
    return sorted(p.relative_to(folder) for p in Path(folder).rglob("*") if not p.is_dir())


def entry_values(entry):
    """The keys of the entry's [Desktop Entry] group and their values as written."""
    values = {}
    in_group = False
    for line in Path(entry).read_text(encoding="utf-8").splitlines():
        if line.startswith("["):
            in_group = line == "[Desktop Entry]"
        elif in_group and "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            values[key.strip()] = value.strip()
    return values


def validate(entry):
    """desktop-file-validate's complaints about the entry; empty when it is valid."""
    require_tool("desktop-file-validate", "desktop-file-utils")
    result = subprocess.run(["desktop-file-validate", str(entry)], capture_output=True, text=True)
    complaints = (result.stdout + result.stderr).strip()
    if result.returncode != 0 and not complaints:
        complaints = f"desktop-file-validate exited with {result.returncode}"
    return complaints
