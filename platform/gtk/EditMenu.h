#pragma once
// The right-click menu of the address field and of the list: what editing their text takes
// (cutting, copying, pasting, deleting, selecting all), each item usable only when it would
// do something, with Polish labels whatever the locale. GTK's own menu speaks the locale's
// translation, English in a C locale (as an autostart entry, a service or a kiosk starts the
// program), and adds emoji and, by the desktop's settings, input methods and control
// characters, none of which belong in a web address.

#include <gtkmm/entry.h>
#include <gtkmm/textview.h>

namespace platform {

// From now on a right click (or the menu key) on `entry` offers the menu above.
void OfferEditMenu(Gtk::Entry& entry);
// The same for the text of `view`.
void OfferEditMenu(Gtk::TextView& view);

}  // namespace platform
