#pragma once
// Where the keyboard focus goes when the control that held it hides: on, as Tab goes from
// no focus, to the first control in tab order that can take it (the browser), so keys
// never go nowhere.

#include <gtkmm/widget.h>

#include <functional>

namespace platform {

// Runs `hide` on `widget`; when the focus was on it or inside it, the window's first
// control in tab order then takes the focus.
void HideKeepingFocus(Gtk::Widget& widget, const std::function<void()>& hide);

}  // namespace platform
