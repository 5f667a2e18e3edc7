// The main of a GTK test binary: its tests run on an X display of their own, with the home and XDG folders in
// a temporary folder so that GTK, WebKit and Mesa write nothing into the user's home.
#include <gtest/gtest.h>

#include <cerrno>  // program_invocation_short_name
#include <clocale>
#include <exception>
#include <iostream>

#include "gtk_support/TestHome.h"
#include "gtk_support/VirtualDisplay.h"

namespace {

int RunOnOwnDisplay() {
  const gtk_test_support::TestHome home(program_invocation_short_name);
  std::setlocale(LC_ALL, "");
  gtk_test_support::RequireDisplay();
  return RUN_ALL_TESTS();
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
