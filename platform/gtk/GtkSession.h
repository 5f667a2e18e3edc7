#pragma once
// GTK for the life of the program: a Gtk::Application that owns no bus name, so copies of
// the program run side by side, and that is given no command line, so it reads none.

#include <gtkmm/application.h>

namespace platform {

class GtkSession {
 public:
  // Starts GTK; the toolkit's widgets may be made from here on.
  GtkSession();
  ~GtkSession();
  GtkSession(const GtkSession&) = delete;
  GtkSession& operator=(const GtkSession&) = delete;

 private:
  Glib::RefPtr<Gtk::Application> application_;
};

}  // namespace platform
