"""Real pages nobody here wrote: Python's HTML documentation as Debian ships it
(python3.11-doc), served as files from three loopback hosts, 127.0.0.1, .2 and .3, one
server each on the same port, so that going from one host to the next is a visit to another
site. Every request is stamped on arrival with the monotonic clock; a visit's address
carries `?visit=<n>` (the files ignore it), so its request can be told from those of the
page's own style sheets, scripts and images."""

import functools
import http.server
import threading
import time
from dataclasses import dataclass
from pathlib import Path
from urllib.parse import parse_qs, urlsplit

DOCS = Path("/usr/share/doc/python3.11/html")
HOSTS = ["127.0.0.1", "127.0.0.2", "127.0.0.3"]
# Long pages of the documentation (300–750 KB of HTML each): each scrolls for many screens.
LONG_PAGES = [
    "library/os.html", "library/stdtypes.html", "library/multiprocessing.html", "library/datetime.html",
    "library/typing.html", "library/ssl.html", "reference/datamodel.html", "library/unittest.html",
    "library/ast.html", "library/ctypes.html", "library/decimal.html", "library/argparse.html",
    "library/socket.html",
]


@dataclass(frozen=True)
class DocRequest:
    time: float
    host: str
    path: str


def available():
    return all((DOCS / page).exists() for page in LONG_PAGES)


class _Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.server.log.record(self.server.server_address[0], self.path)
        super().do_GET()

    def log_message(self, format, *args):
        pass


class _Log:
    def __init__(self):
        self._lock = threading.Lock()
        self._requests = []

    def record(self, host, path):
        with self._lock:
            self._requests.append(DocRequest(time.monotonic(), host, path))

    def requests(self):
        with self._lock:
            return list(self._requests)


class _Site(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, host, port, log):
        super().__init__((host, port), functools.partial(_Handler, directory=str(DOCS)))
        self.log = log

    def handle_error(self, request, client_address):
        pass  # a page process that ends drops its connections


class DocSites:
    """The documentation on three hosts; `visit_url(n)` is visit n's address, on host n mod 3."""

    def __init__(self):
        self._log = _Log()
        self._sites = []
        self._threads = []

    def __enter__(self):
        first = _Site(HOSTS[0], 0, self._log)
        port = first.server_address[1]
        self._sites = [first] + [_Site(host, port, self._log) for host in HOSTS[1:]]
        for site in self._sites:
            thread = threading.Thread(target=site.serve_forever, daemon=True)
            thread.start()
            self._threads.append(thread)
        self.port = port
        return self

    def __exit__(self, *exc):
        for site in self._sites:
            site.shutdown()
            site.server_close()

    def visit_url(self, n, page=None):
        page = page or LONG_PAGES[n % len(LONG_PAGES)]
        return f"http://{HOSTS[n % len(HOSTS)]}:{self.port}/{page}?visit={n}"

    def visit_times(self):
        """{n: time of the first request for visit n}."""
        times = {}
        for request in self._log.requests():
            visit = parse_qs(urlsplit(request.path).query).get("visit")
            if visit:
                times.setdefault(int(visit[0]), request.time)
        return times

    def wait_for_visit(self, n, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.visit_times().get(n)
            if found is not None:
                return found
            time.sleep(0.005)
        return None
