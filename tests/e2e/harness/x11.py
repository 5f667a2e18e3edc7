"""What the tests need of X and xdotool does not do: ask a window to close with a
WM_DELETE_WINDOW client message, as a window manager does (xdotool's windowclose destroys
the window instead), and read the text a program has selected."""

import ctypes
import ctypes.util
import time

_CLIENT_MESSAGE = 33
_SELECTION_NOTIFY = 31
_NO_EVENT_MASK = 0
_CURRENT_TIME = 0
_NONE = 0
_ANY_PROPERTY_TYPE = 0


class _ClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _SelectionEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("requestor", ctypes.c_ulong),
        ("selection", ctypes.c_ulong),
        ("target", ctypes.c_ulong),
        ("property", ctypes.c_ulong),
        ("time", ctypes.c_ulong),
    ]


class _Event(ctypes.Union):
    # XEvent is a union padded to 24 longs.
    _fields_ = [
        ("type", ctypes.c_int),
        ("client_message", _ClientMessageEvent),
        ("selection", _SelectionEvent),
        ("pad", ctypes.c_long * 24),
    ]


def _xlib():
    name = ctypes.util.find_library("X11") or "libX11.so.6"
    xlib = ctypes.CDLL(name)
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XSendEvent.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_Event)
    ]
    xlib.XSendEvent.restype = ctypes.c_int
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [
        ctypes.c_ulong
    ] * 2
    xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
    xlib.XConvertSelection.argtypes = [ctypes.c_void_p] + [ctypes.c_ulong] * 5
    xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
    xlib.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p),
    ]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    return xlib


class _Connection:
    def __init__(self, display_name):
        self.xlib = _xlib()
        self.display = self.xlib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open X display {display_name}")

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.xlib.XCloseDisplay(self.display)

    def atom(self, name):
        return self.xlib.XInternAtom(self.display, name, False)


def request_close(display_name, window_id):
    """Sends WM_PROTOCOLS / WM_DELETE_WINDOW to the window, as a window manager's close button would."""
    with _Connection(display_name) as x:
        event = _Event()
        message = event.client_message
        message.type = _CLIENT_MESSAGE
        message.window = window_id
        message.message_type = x.atom(b"WM_PROTOCOLS")
        message.format = 32
        message.data[0] = x.atom(b"WM_DELETE_WINDOW")
        message.data[1] = _CURRENT_TIME
        if not x.xlib.XSendEvent(x.display, window_id, False, _NO_EVENT_MASK, ctypes.byref(event)):
            raise RuntimeError(f"XSendEvent to window {window_id:#x} failed")
        x.xlib.XSync(x.display, False)


def selected_text(display_name, timeout=5):
    """The text of the PRIMARY selection (what a program has selected) as UTF-8, or None when
    nothing is selected or its owner does not answer within `timeout` seconds."""
    with _Connection(display_name) as x:
        window = x.xlib.XCreateSimpleWindow(x.display, x.xlib.XDefaultRootWindow(x.display), 0, 0, 1, 1, 0, 0, 0)
        into = x.atom(b"LINKWALKER_SELECTION")
        x.xlib.XConvertSelection(x.display, x.atom(b"PRIMARY"), x.atom(b"UTF8_STRING"), into, window, _CURRENT_TIME)
        x.xlib.XSync(x.display, False)
        event = _Event()
        deadline = time.monotonic() + timeout
        while not (event.type == _SELECTION_NOTIFY and event.selection.requestor == window):
            if not x.xlib.XPending(x.display):
                if time.monotonic() >= deadline:
                    return None
                time.sleep(0.02)
                continue
            x.xlib.XNextEvent(x.display, ctypes.byref(event))
        if event.selection.property == _NONE:
            return None
        return _property_bytes(x, window, into).decode("utf-8")


def _property_bytes(x, window, name):
    actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
    items, left, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    x.xlib.XGetWindowProperty(
        x.display, window, name, 0, 1 << 20, False, _ANY_PROPERTY_TYPE,
        ctypes.byref(actual_type), ctypes.byref(actual_format), ctypes.byref(items), ctypes.byref(left),
        ctypes.byref(data),
    )
    if not data.value:
        return b""
    try:
        return ctypes.string_at(data.value, items.value)
    finally:
        x.xlib.XFree(data)
