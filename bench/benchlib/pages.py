"""The benchmarks' page server: the e2e harness's server (it stamps each request on
arrival with the monotonic clock) answering a wider set of pages.

Page addresses are /p/<n>/<kind>; what a page loads itself lies under /r/<n>/, and its
onload handler asks for /loaded/<n>, so the server sees when the page finished loading.
Every page's resources are new addresses, so no cache can stand in for the network."""

import random
import socket
import struct
import subprocess
import sys
import threading
import time
import zlib

from harness.pages import HOSTILE_PAGES, PageServer, _Handler

BEACON = "<script>window.onload = () => {{ new Image().src = '/loaded/{n}'; }};</script>"

# Kinds of page the memory walk cycles through: plain, scripts, images, a large DOM.
VARIED_KINDS = ["plain", "script", "images", "dom"]
# Kinds that fail or misbehave, for the long walk; "refused" is an address nobody listens on.
HARD_KINDS = ["slow", "slower", "missing", "broken", "refused", "endless", "alert-loop", "window-open", "download"]
# Kinds that hold their page process, for the hostile walk.
HOSTILE_KINDS = [
    "alert-loop", "confirm-loop", "busy-loop", "memory-hog", "window-open", "download", "endless",
    "frames", "frame-storm",
]

SLOW_SECONDS = 3  # answered before the page's 5 s are up
SLOWER_SECONDS = 8  # answered after the program has moved on
IMAGES_PER_PAGE = 12
DOM_ROWS = 5000
SCRIPT_KIB = 256
MANY_FRAMES = 1000  # made by a script, each from the frames' server
STORM_FRAMES = 300  # each sent to a new address of the frames' server every 20 ms
STORM_EVERY_MS = 20
# The longest list the program reads: the start-up benchmarks' long list.
LONG_LIST_LINKS = 1001
LONG_LINK_CHARACTERS = 2047


def _png(width, height, seed):
    """A PNG of random noise, which no codec shrinks much."""
    rows = random.Random(seed).randbytes(height * (1 + width * 3))
    raw = bytearray(rows)
    for y in range(height):
        raw[y * (1 + width * 3)] = 0  # filter type of each row
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF
    )
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 1)) + chunk(b"IEND", b"")


def _page(n, title, body):
    return f"<!doctype html><html><head><title>{title}</title>{BEACON.format(n=n)}</head><body>{body}</body></html>"


def _script(n):
    # A script of some size that builds objects and works a little when it runs.
    lines = [f"var table{n}_{i} = Array.from({{length: 64}}, (_, k) => ({{k, v: 'w' + k * {i}}}));" for i in range(900)]
    text = "\n".join(lines)
    text += "\nvar sum = 0; for (var i = 0; i < 200000; i++) { sum += Math.sqrt(i); }\n"
    text += "document.getElementById('out').textContent = 'sum ' + sum;\n"
    return text[: SCRIPT_KIB * 1024]


# The frames' server, in a process of its own, so that a page's storm of frame requests does
# not hold up the server of the pages, whose request times are the figures.
_FRAME_SERVER = """
import http.server

class Frame(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        body = b"<!doctype html><p>ramka</p>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Frame)
server.daemon_threads = True
server.handle_error = lambda request, address: None
print(server.server_address[1], flush=True)
server.serve_forever()
"""


def _frames_script(n, count, frames_origin):
    return (
        f"const frames = []; for (let i = 0; i < {count}; i++) {{"
        " const frame = document.createElement('iframe');"
        f" frame.src = '{frames_origin}/{n}/' + i; document.body.appendChild(frame); frames.push(frame); }}"
    )


def _body(n, kind, frames_origin):
    if kind == "plain":
        return _page(n, f"strona {n}", f"<h1>Strona {n}</h1><p>{'Tekst. ' * 200}</p>")
    if kind == "script":
        return _page(n, f"skrypt {n}", f"<p id='out'></p><script src='/r/{n}/app.js'></script>")
    if kind == "images":
        images = "".join(f"<img src='/r/{n}/img/{i}.png' width=256 height=256>" for i in range(IMAGES_PER_PAGE))
        return _page(n, f"obrazy {n}", images)
    if kind == "dom":
        rows = "".join(f"<tr><td>{r}</td><td><a href='#r{r}'>wiersz {r}</a></td><td>{r * n}</td></tr>" for r in range(DOM_ROWS))
        return _page(n, f"drzewo {n}", f"<table>{rows}</table>")
    if kind in ("slow", "slower"):
        return _page(n, f"wolna {n}", f"<p>Wolna strona {n}</p>")
    if kind == "frames":
        return _page(n, f"ramki {n}", f"<script>{_frames_script(n, MANY_FRAMES, frames_origin)}</script>")
    if kind == "frame-storm":
        storm = (
            f"{_frames_script(n, STORM_FRAMES, frames_origin)}; let round = 0; setInterval(() => {{ round++;"
            f" frames.forEach((frame, i) => {{ frame.src = '{frames_origin}/{n}/' + i + '?' + round; }}); }},"
            f" {STORM_EVERY_MS});"
        )
        return _page(n, f"burza ramek {n}", f"<script>{storm}</script>")
    if kind == "confirm-loop":
        return _page(n, f"pytania {n}", "<script>for (;;) { confirm('Na pewno?'); prompt('Imię?'); }</script>")
    if "/" + kind in HOSTILE_PAGES:
        return HOSTILE_PAGES["/" + kind]
    return None


def _parts(path):
    """The steps of a request's path, its query left out."""
    return path.split("?", 1)[0].strip("/").split("/")


class _BenchHandler(_Handler):
    def do_GET(self):
        self.server.record(self.path)
        parts = _parts(self.path)
        if parts[0] == "p" and len(parts) == 3:
            self._page(int(parts[1]), parts[2])
        elif parts[0] == "r" and len(parts) >= 3:
            self._resource(int(parts[1]), parts[2:])
        else:
            self._send("text/plain", b"ok")

    def _page(self, n, kind):
        if kind == "slow":
            time.sleep(SLOW_SECONDS)
        elif kind == "slower":
            time.sleep(SLOWER_SECONDS)
        if kind == "missing":
            self._send_status(404, b"<h1>404</h1>")
        elif kind == "broken":
            self._send_status(500, b"<h1>500</h1>")
        elif kind == "endless":
            self._drip_forever()
        elif kind == "download":
            self._send_download()
        else:
            self._send("text/html; charset=utf-8", _body(n, kind, self.server.frames_origin).encode())

    def _resource(self, n, parts):
        if parts[0] == "app.js":
            self._send("text/javascript", _script(n).encode())
        elif parts[0] == "img":
            self._send("image/png", _png(256, 256, f"{n}/{parts[1]}"))
        else:
            self._send_status(404, b"")

    def _send_status(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def _drip_forever(self):
        # The start of a page, then a byte a second, until the browser goes away.
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", "100000000")
        self.end_headers()
        try:
            self.wfile.write(b"<!doctype html><html><body><p>Bez konca")
            while not self.server.stopping.wait(1.0):
                self.wfile.write(b".")
                self.wfile.flush()
        except OSError:
            pass
        self.close_connection = True


class BenchServer(PageServer):
    """The harness's server with the pages above; `refused_url` names a port nobody answers on."""

    def __init__(self):
        super().__init__()
        self.RequestHandlerClass = _BenchHandler
        # A socket bound and never listening: connections to its port are refused, and no
        # other program can take the port while it is held.
        self._closed_port = socket.socket()
        self._closed_port.bind(("127.0.0.1", 0))
        self._frames = subprocess.Popen([sys.executable, "-c", _FRAME_SERVER], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE)
        self.frames_origin = f"http://127.0.0.1:{int(self._frames.stdout.readline())}"

    def page_url(self, n, kind):
        if kind == "refused":
            return f"http://127.0.0.1:{self._closed_port.getsockname()[1]}/p/{n}/refused"
        return self.url(f"/p/{n}/{kind}")

    def page_requests(self):
        """The requests for pages (not their resources), as (time, n, kind)."""
        found = []
        for request in self.requests():
            parts = _parts(request.path)
            if parts[0] == "p" and len(parts) == 3:
                found.append((request.time, int(parts[1]), parts[2]))
        return found

    def load_times(self):
        """{n: time} of each page's onload beacon."""
        times = {}
        for request in self.requests():
            parts = _parts(request.path)
            if parts[0] == "loaded" and len(parts) == 2:
                times.setdefault(int(parts[1]), request.time)
        return times

    def stray_requests(self):
        """Requests for nothing any page of ours links to (a pop-up's target, say)."""
        known = ("p", "r", "loaded", "favicon.ico")
        return [r for r in self.requests() if _parts(r.path)[0] not in known]

    def __exit__(self, *exc):
        super().__exit__(*exc)
        self._closed_port.close()
        self._frames.kill()
        self._frames.wait()
        self._frames.stdout.close()


def padded(url, length):
    """`url` with a query that makes it `length` characters long: one unbroken word."""
    query = "?q=" if "?" not in url else "&q="
    return url + query + "x" * max(0, length - len(url) - len(query))


# Names of the query words of real tracking addresses (campaign tags, click ids, mailing ids).
_TRACKING_NAMES = [
    "utm_source", "utm_medium", "utm_campaign", "utm_term", "utm_content", "gclid", "fbclid", "msclkid",
    "mc_cid", "mc_eid", "_hsenc", "_hsmi", "ref", "sid", "trk", "click_id", "session", "variant", "lang",
    "redirect", "sig", "ts", "uid", "placement", "creative", "adgroup", "keyword", "device", "network",
]
_TRACKING_LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"


def tracked(url, length, seed):
    """`url` with a query of `&name=value` words, as tracking addresses have, cut to `length`
    characters; the words are fixed by `seed`."""
    chance = random.Random(seed)
    words = []
    total = len(url)
    while total < length:
        value = "".join(chance.choice(_TRACKING_LETTERS) for _ in range(chance.randint(4, 40)))
        words.append(f"{chance.choice(_TRACKING_NAMES)}={value}")
        total += len(words[-1]) + 1
    joined = url + ("&" if "?" in url else "?") + "&".join(words)
    return joined[:length]


def link_list(urls):
    """linki.ini bytes for the given addresses, starting at the first."""
    links = b"".join(b"%d=%s\r\n" % (i, url.encode()) for i, url in enumerate(urls))
    return b"[info]\r\nrazem=%d\r\nostatni=0\r\n[linki]\r\n" % (len(urls) - 1) + links
