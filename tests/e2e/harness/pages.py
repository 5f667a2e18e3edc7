"""A page server on 127.0.0.1 that records when each path was requested.

Every request is recorded on arrival, before any answer is written, with the monotonic
clock, so a test can measure the program's pace from the server's side."""

import http.server
import os
import socket
import ssl
import sys
import threading
import time
from dataclasses import dataclass

PLAIN_PAGE = "<!doctype html><html><head><title>{path}</title></head><body><h1>{path}</h1></body></html>"

# Pages that try to hold the program up.
HOSTILE_PAGES = {
    "/alert-loop": (
        "<!doctype html><html><body><script>for (;;) alert('Zamknij mnie');</script></body></html>"
    ),
    "/busy-loop": "<!doctype html><html><body><script>for (;;) {}</script></body></html>",
    # Keeps 8 MiB arrays it has written to, without end.
    "/memory-hog": (
        "<!doctype html><html><body><script>"
        "const kept = []; for (;;) kept.push(new Float64Array(1 << 20).fill(1));"
        "</script></body></html>"
    ),
    "/window-open": (
        "<!doctype html><html><body><script>"
        "window.open('/popup-target', '_blank');"
        "window.open('/popup-target', 'popup', 'width=300,height=200');"
        "</script></body></html>"
    ),
}
# A page of one colour and nothing else, for the tests that look for it on the screen.
COLOURED_PATH = "/kolor"
PAGE_COLOUR = "#336699"
COLOURED_PAGE = f"<!doctype html><html><body style='margin:0;background:{PAGE_COLOUR}'></body></html>"
DOWNLOAD_PATH = "/download"
DOWNLOAD_NAME = "e2e-download.bin"
ENDLESS_PATH = "/endless"


@dataclass(frozen=True)
class Request:
    time: float
    path: str


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.server.record(self.path)
        if self.path == DOWNLOAD_PATH:
            self._send_download()
        elif self.path == ENDLESS_PATH:
            self._send_endless()
        else:
            pages = {**HOSTILE_PAGES, COLOURED_PATH: COLOURED_PAGE}
            html = pages.get(self.path, PLAIN_PAGE.format(path=self.path))
            self._send("text/html; charset=utf-8", html.encode())

    def _send(self, content_type, body, extra_headers=()):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for name, value in extra_headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def _send_download(self):
        body = b"\0" * 65536
        disposition = ("Content-Disposition", f'attachment; filename="{DOWNLOAD_NAME}"')
        self._send("application/octet-stream", body, [disposition])

    def _send_endless(self):
        # Headers and the start of a page, then nothing more until the server stops.
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", "1000000")
        self.end_headers()
        self.wfile.write(b"<!doctype html><html><body><p>Wczytuje sie bez konca")
        self.wfile.flush()
        self.server.stopping.wait()

    def log_message(self, format, *args):
        pass


class PageServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self):
        super().__init__(("127.0.0.1", 0), _Handler)
        self.stopping = threading.Event()
        self._lock = threading.Lock()
        self._requests = []
        self._thread = threading.Thread(target=self.serve_forever, daemon=True)

    def handle_error(self, request, client_address):
        # A page process the program stops drops its connections; that is no server fault.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)

    def url(self, path):
        return f"http://127.0.0.1:{self.server_port}{path}"

    def record(self, path):
        with self._lock:
            self._requests.append(Request(time.monotonic(), path))

    def requests(self):
        """The requests so far, leaving out the icon a browser may ask for on its own."""
        with self._lock:
            return [r for r in self._requests if r.path != "/favicon.ico"]

    def wait_for_requests(self, count, timeout):
        """Waits until `count` requests have come; returns them all (maybe fewer on timeout)."""
        deadline = time.monotonic() + timeout
        while len(self.requests()) < count and time.monotonic() < deadline:
            time.sleep(0.01)
        return self.requests()

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self.stopping.set()
        self.shutdown()
        self.server_close()


# A certificate for 127.0.0.1 that signed itself, with its key.
SELF_SIGNED_CERTIFICATE = os.path.join(os.path.dirname(__file__), "..", "..", "fixtures", "self_signed_127.0.0.1.pem")


class TlsPageServer(PageServer):
    """The page server behind TLS with a certificate no browser accepts: it counts the
    connections offered the certificate; a browser that refuses it asks for no page."""

    def __init__(self):
        super().__init__()
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(SELF_SIGNED_CERTIFICATE)
        self.socket = context.wrap_socket(self.socket, server_side=True)
        self.handshakes = 0

    def get_request(self):
        with self._lock:
            self.handshakes += 1
        return super().get_request()  # the handshake, which the browser breaks off

    def handle_error(self, request, client_address):
        pass

    def url(self, path):
        return f"https://127.0.0.1:{self.server_port}{path}"


class RefusedPort:
    """A port of 127.0.0.1 that is bound, so nobody else takes it, and never listens."""

    def __enter__(self):
        self._socket = socket.socket()
        self._socket.bind(("127.0.0.1", 0))
        return self

    def url(self, path):
        return f"http://127.0.0.1:{self._socket.getsockname()[1]}{path}"

    def __exit__(self, *exc):
        self._socket.close()
