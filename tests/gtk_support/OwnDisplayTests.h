#pragma once
// The body of a GTK test binary's main: its tests run on an X display of their own, of
// the screen size given, with the home and XDG folders in a temporary folder so that GTK,
// WebKit and Mesa write nothing into the user's home.

#include <string>

namespace gtk_test_support {

int RunTestsOnOwnDisplay(int argc, char** argv, const std::string& screen);

}  // namespace gtk_test_support
