"""What a user does on the virtual display, through xdotool: find a window by its title,
click at a point, press a key in a window."""

import os
import shutil
import subprocess
import time

_REGEX_SPECIALS = set(".[]()*+?{}|^$\\")


class Desktop:
    def __init__(self, display_name):
        if shutil.which("xdotool") is None:
            raise RuntimeError("xdotool is not installed (Debian package xdotool)")
        self.display_name = display_name
        self._env = dict(os.environ, DISPLAY=display_name)

    def _xdotool(self, *args):
        result = subprocess.run(
            ["xdotool", *args], env=self._env, capture_output=True, text=True, timeout=10
        )
        return result

    def windows_titled(self, title, pid=None):
        """The shown windows whose title is exactly `title`; with `pid`, only that process's
        (as its _NET_WM_PID says, which GTK sets)."""
        pattern = "^" + "".join("\\" + c if c in _REGEX_SPECIALS else c for c in title) + "$"
        owner = [] if pid is None else ["--all", "--pid", str(pid)]
        result = self._xdotool("search", "--onlyvisible", *owner, "--name", pattern)
        return [int(line) for line in result.stdout.split()]

    def wait_for_window(self, title, timeout, pid=None):
        """The first shown window titled `title` (of process `pid`, if given), or None when none
        shows within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            found = self.windows_titled(title, pid)
            if found:
                return found[0]
            if time.monotonic() >= deadline:
                return None
            time.sleep(0.05)

    def wait_until_gone(self, title, timeout):
        deadline = time.monotonic() + timeout
        while self.windows_titled(title):
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.05)
        return True

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        result = self._xdotool("getwindowgeometry", "--shell", str(window))
        values = dict(line.split("=", 1) for line in result.stdout.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def place(self, window, x, y, width, height):
        """Moves and resizes a window, as a user does with its frame."""
        self._xdotool("windowmove", "--sync", str(window), str(x), str(y))
        self._xdotool("windowsize", "--sync", str(window), str(width), str(height))

    def window_class(self, window):
        """The window's WM_CLASS as (name, class), as xprop prints it."""
        if shutil.which("xprop") is None:
            raise RuntimeError("xprop is not installed (Debian package x11-utils)")
        printed = subprocess.run(
            ["xprop", "-display", self.display_name, "-id", str(window), "WM_CLASS"],
            capture_output=True, text=True, check=True, timeout=10,
        ).stdout
        name, window_class = (part.strip().strip('"') for part in printed.split("=", 1)[1].split(","))
        return name, window_class

    def click(self, x, y):
        # `mousemove --sync` waits for the pointer to move, so it would wait for ever (here,
        # until the timeout) when the pointer is there already: it is first put beside it.
        self._xdotool("mousemove", str(x + 1), str(y))
        self._xdotool("mousemove", "--sync", str(x), str(y), "click", "1")

    def press_key(self, window, key):
        """Gives the window the keyboard focus (there is no window manager to do it) and presses `key`."""
        self._xdotool("windowfocus", "--sync", str(window))
        self._xdotool("key", "--clearmodifiers", key)
