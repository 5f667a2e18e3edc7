"""A virtual X display of its own for each test run: Xvfb on a free display number,
no window manager, stopped at the end."""

import os
import select
import shutil
import subprocess
import tempfile

SCREEN = "1280x1024x24"


class VirtualDisplay:
    def __init__(self, screen=SCREEN):
        self.screen = screen
        self.name = None
        self._server = None
        self._log = None

    def __enter__(self):
        if shutil.which("Xvfb") is None:
            raise RuntimeError("Xvfb is not installed (Debian package xvfb)")
        self._log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        try:
            # -displayfd: Xvfb picks a free display number and writes it to the pipe.
            # -ac lets a test run the program as another user on this display.
            # -noreset: a test that starts the program again right after the last one ended
            # would otherwise meet a server still resetting, which refuses the connection.
            self._server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten", "tcp", "-ac", "-noreset"],
                pass_fds=[write_end],
                stdout=subprocess.DEVNULL,
                stderr=self._log,
            )
            os.close(write_end)
            write_end = None
            self.name = ":" + self._read_display_number(read_end)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        return self

    def _read_display_number(self, read_end, timeout=15):
        text = b""
        while not text.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], timeout)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                raise RuntimeError(f"Xvfb did not start: {self._log_text() or 'no display number in time'}")
            text += chunk
        return text.decode().strip()

    def stop(self):
        """Ends the X server now, as a logout or a crash of the display server does."""
        self.__exit__(None, None, None)

    def __exit__(self, *exc):
        if self._server is not None and self._server.poll() is None:
            self._server.terminate()
            try:
                self._server.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self._server.kill()
                self._server.wait()
        if self._log is not None:
            self._log.close()

    def _log_text(self):
        self._log.seek(0)
        return self._log.read().decode(errors="replace").strip()
