#include "platform/gtk/GtkSession.h"

#include <stdexcept>

namespace platform {

// Without an id the application stays off the session bus, which a desktop may not have.
// Registering it runs its start-up, which initialises GTK.
GtkSession::GtkSession()
    : application_(Gtk::Application::create(Glib::ustring(), Gio::APPLICATION_NON_UNIQUE)) {
  // Where the session manager is reached, it asks before the session ends (query-end).
  application_->property_register_session() = true;
  if (!application_->register_application()) {
    throw std::runtime_error("GTK could not be started");
  }
  application_->hold();  // no window of ours is added to it; keep it from quitting
}

GtkSession::~GtkSession() { application_->release(); }

}  // namespace platform
