#include "platform/gtk/GtkSession.h"

#include <gdk/gdk.h>

#include <stdexcept>

#include "platform/gtk/AccessibleApplication.h"

namespace platform {

namespace {

// The desktop matches windows to the menu entry of this name: by app id on Wayland, by the
// window class on X11. A renamed copy of the executable keeps it.
constexpr const char* kApplicationId = LINKWALKER_APP_ID;

Glib::RefPtr<Gtk::Application> NamedApplication() {
  g_set_prgname(kApplicationId);  // the app id and the window's WM_CLASS name
  g_set_application_name("Project1");
  // Non-unique: the id owns no bus name, so a second copy runs beside the first.
  return Gtk::Application::create(kApplicationId, Gio::APPLICATION_NON_UNIQUE);
}

}  // namespace

// Registering the application runs its start-up, which initialises GTK; a desktop without a
// session bus is no obstacle.
GtkSession::GtkSession() : application_(NamedApplication()) {
  // Where the session manager is reached, it asks before the session ends (query-end).
  application_->property_register_session() = true;
  if (!application_->register_application()) {
    throw std::runtime_error("GTK could not be started");
  }
  gdk_set_program_class(kApplicationId);  // the window's WM_CLASS class, as its name
  NameTheAccessibleApplication();         // screen readers say "Project1", not the id
  application_->hold();                   // no window of ours is added to it; keep it from quitting
}

GtkSession::~GtkSession() { application_->release(); }

}  // namespace platform
