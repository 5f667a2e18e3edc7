#!/usr/bin/env python3
"""Fails when a C++ file of a room includes what the README's table of rooms does not let that
room use: a header of another room not in its "may use" column, or a toolkit header (GTK,
GLib, WebKit and their kin) in a room whose row names no toolkit. Prints each such include
with its file and line.
    check_rooms.py SOURCE_DIR [FILE...]   FILEs (relative to SOURCE_DIR): only those"""

import re
import sys
from pathlib import Path

ROW = re.compile(r"^\|\s*`([a-z/]+/)`\s*\|[^|]*\|([^|]*)\|\s*$")
NAMED_ROOM = re.compile(r"`([a-z/]+/)`")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# The toolkit's headers, by the first part of their path; only rooms whose row names GTK,
# gtkmm or WebKitGTK (or "everything below") may include them.
TOOLKIT = re.compile(r"^(gtk|gtkmm|gdk|gdkmm|glib|glibmm|gio|giomm|pango|pangomm|cairo|cairomm|sigc\+\+|"
                     r"webkit2|libsoup|jsc|X11)([-/.]|$)")
TOOLKIT_WORDS = ("GTK", "gtkmm", "WebKitGTK")
SOURCES = ("*.cpp", "*.h")


def read_table(readme):
    """{room: (rooms it may use, whether it may use the toolkit)} from the README's table."""
    rooms = {}
    for line in readme.read_text(encoding="utf-8").splitlines():
        match = ROW.match(line)
        if match:
            room, may_use = match.group(1), match.group(2)
            rooms[room] = (set(NAMED_ROOM.findall(may_use)), any(word in may_use for word in TOOLKIT_WORDS),
                           "everything below" in may_use)
    return rooms


def room_of(path, rooms):
    """The longest room the path lies in, or None."""
    found = [room for room in rooms if path.startswith(room)]
    return max(found, key=len) if found else None


def problems_in(root, relative, rooms):
    room = room_of(relative, rooms)
    if room is None:
        return []
    uses, toolkit, everything = rooms[room]
    found = []
    for number, line in enumerate((root / relative).read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match or everything:
            continue
        kind, header = match.groups()
        if kind == '"':
            other = room_of(header, rooms)
            if other is not None and other != room and other not in uses:
                found.append(f"{relative}:{number}: #include \"{header}\": {room} may not use {other}")
        elif TOOLKIT.match(header) and not toolkit:
            found.append(f"{relative}:{number}: #include <{header}>: {room} may not use the toolkit")
    return found


def main(arguments):
    if not arguments:
        print("usage: check_rooms.py SOURCE_DIR [FILE...]", file=sys.stderr)
        return 2
    root = Path(arguments[0])
    readme = root / "README.md"
    rooms = read_table(readme) if readme.exists() else {}
    if not rooms:
        print(f"check_rooms: no table of rooms in {readme}", file=sys.stderr)
        return 1
    if len(arguments) > 1:
        files = [name for name in arguments[1:] if (root / name).is_file()]
    else:
        files = sorted(str(path.relative_to(root)) for pattern in SOURCES for path in root.rglob(pattern))
    files = [name for name in files if Path(name).suffix in (".cpp", ".h") and room_of(name, rooms)]
    problems = [problem for name in files for problem in problems_in(root, name, rooms)]
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print("check_rooms: includes the README's table of rooms does not allow (its \"may use\" column)",
              file=sys.stderr)
        return 1
    print(f"check_rooms: {len(files)} files include only what their rooms may use")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
