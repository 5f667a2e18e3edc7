#pragma once
// The desktop's text scaling at 144 dpi, set before the window is made and put back after.

#include <gtkmm/settings.h>

namespace window_gtk_tests {

class DesktopAt144Dpi {
 public:
  DesktopAt144Dpi() : settings_(Gtk::Settings::get_default()), before_(settings_->property_gtk_xft_dpi()) {
    settings_->property_gtk_xft_dpi() = 144 * 1024;
  }
  ~DesktopAt144Dpi() { settings_->property_gtk_xft_dpi() = before_; }
  DesktopAt144Dpi(const DesktopAt144Dpi&) = delete;
  DesktopAt144Dpi& operator=(const DesktopAt144Dpi&) = delete;
  DesktopAt144Dpi(DesktopAt144Dpi&&) = delete;
  DesktopAt144Dpi& operator=(DesktopAt144Dpi&&) = delete;

 private:
  Glib::RefPtr<Gtk::Settings> settings_;
  int before_;
};

}  // namespace window_gtk_tests
