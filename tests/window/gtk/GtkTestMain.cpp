// The GTK tests run on an X display of their own, with the home and XDG folders in a
// temporary folder so that GTK, WebKit and Mesa write nothing into the user's home.
#include <gtest/gtest.h>
#include <gtkmm/main.h>
#include <stdlib.h>

#include <clocale>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "VirtualDisplay.h"

namespace {

std::filesystem::path MakeTemporaryHome() {
  std::string name = (std::filesystem::temp_directory_path() / "window-gtk-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary home folder");
  }
  const std::filesystem::path home = name;
  ::setenv("HOME", home.c_str(), 1);
  for (const auto& [variable, folder] :
       {std::pair{"XDG_CONFIG_HOME", ".config"}, std::pair{"XDG_CACHE_HOME", ".cache"},
        std::pair{"XDG_DATA_HOME", ".local/share"}, std::pair{"XDG_RUNTIME_DIR", "runtime"}}) {
    std::filesystem::create_directories(home / folder);
    ::setenv(variable, (home / folder).c_str(), 1);
  }
  std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
  return home;
}

int RunOnOwnDisplay() {
  const std::filesystem::path home = MakeTemporaryHome();
  int result = 1;
  {
    const window_gtk_tests::VirtualDisplay display("2048x1152x24");
    ::setenv("DISPLAY", display.Name().c_str(), 1);
    ::setenv("GDK_BACKEND", "x11", 1);
    ::setenv("NO_AT_BRIDGE", "1", 1);  // no accessibility bus to look for
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    std::setlocale(LC_ALL, "");
    const Gtk::Main gtk(true);
    result = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) {
    return RUN_ALL_TESTS();
  }
  try {
    return RunOnOwnDisplay();
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
