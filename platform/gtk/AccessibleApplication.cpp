#include "platform/gtk/AccessibleApplication.h"

#include <atk/atk.h>
#include <glib.h>

namespace platform {

namespace {

const char* ApplicationName(AtkObject* /*root*/) { return g_get_application_name(); }

}  // namespace

// The root is GTK's one object of its class, so its class answers for it alone.
void NameTheAccessibleApplication() { ATK_OBJECT_GET_CLASS(atk_get_root())->get_name = ApplicationName; }

}  // namespace platform
