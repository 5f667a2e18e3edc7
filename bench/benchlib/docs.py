"""Real pages nobody here wrote: Python's HTML documentation as Debian ships it
(python3.11-doc), served as files from three loopback hosts, 127.0.0.1, .2 and .3, one
server each on the same port, so that going from one host to the next is a visit to another
site. Every request is stamped on arrival with the monotonic clock; a visit's address
carries `?visit=<n>` (the files ignore it), so its request can be told from those of the
page's own style sheets, scripts and images."""

import functools
import http.server
import random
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


def walk_pages(count, seed=2047):
    """`count` distinct pages of the documentation in an order fixed by `seed` (shuffled, so
    that no run of small or large pages comes together); fewer when there are not as many."""
    pages = sorted(str(path.relative_to(DOCS)) for path in DOCS.rglob("*.html"))
    random.Random(seed).shuffle(pages)
    return pages[:count]


class _Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.server.log.record(self.server.server_address[0], self.path)
        super().do_GET()

    def log_message(self, format, *args):
        pass


class _Log:
    """Every request, and the first request of each visit, indexed as it arrives so that a
    long walk's waits do not read the whole log again."""

    def __init__(self):
        self._arrived = threading.Condition()
        self._requests = []
        self._visits = {}

    def record(self, host, path):
        request = DocRequest(time.monotonic(), host, path)
        visit = parse_qs(urlsplit(path).query).get("visit")
        with self._arrived:
            self._requests.append(request)
            if visit and visit[0].isdigit():
                self._visits.setdefault(int(visit[0]), request.time)
            self._arrived.notify_all()

    def requests(self):
        with self._arrived:
            return list(self._requests)

    def visits(self):
        with self._arrived:
            return dict(self._visits)

    def wait_for_visit(self, n, timeout):
        with self._arrived:
            self._arrived.wait_for(lambda: n in self._visits, timeout)
            return self._visits.get(n)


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
        return self._log.visits()

    def wait_for_visit(self, n, timeout):
        """The time of visit n's first request, or None when it has not come within `timeout` s."""
        return self._log.wait_for_visit(n, timeout)
