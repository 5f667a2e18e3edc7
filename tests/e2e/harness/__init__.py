"""Pieces the end-to-end tests are built from: a virtual X display, a local page server,
the program in a folder of its own, and the few X11 actions a user or a window manager
would take."""
