#pragma once
// A Wayland compositor that offers no seat, no keyboard or pointer at all (a headless Weston,
// a kiosk's compositor without input devices), is no fault of the program's: it starts and
// walks there without a word about it.
//
// Works around GDK 3.24.38, which looks the keymap up by asking the default seat for its
// keyboard even when the display has no seat, so that GDK's own check of that missing seat
// prints "gdk_seat_get_keyboard: assertion 'GDK_IS_SEAT (seat)' failed" as a critical at
// start and at times later; GDK then goes on with a keymap of its own, as it should. It is
// gone when the program started without this under such a compositor prints no critical; it
// may go with the move to GTK 4. WebKit's page processes start GTK themselves, before any
// code of ours runs in them, and each still prints the message once.

namespace platform {

// From now on that one critical of GDK's is not printed; every other message is, as before.
// Called before GTK opens the display.
void QuietTheMissingSeat();

}  // namespace platform
