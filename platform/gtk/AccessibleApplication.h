#pragma once
// The application as screen readers name it: by its name, "Project1", while the desktop
// keeps matching its windows by the program name GDK sends, the application id.
//
// Works around GTK 3.24.38, whose root of the accessibility tree answers its name with
// g_get_prgname() alone, the name GDK also sends as the Wayland app id and the X11 WM_CLASS
// name: one program name cannot be both. It is gone when, with the program name set to the
// id, atk_object_get_name(atk_get_root()) gives g_get_application_name() without this; it may
// go with the move to GTK 4, whose accessible application is named after the application.

namespace platform {

// From now on the root of the accessibility tree is named g_get_application_name(). GTK must
// have started.
void NameTheAccessibleApplication();

}  // namespace platform
