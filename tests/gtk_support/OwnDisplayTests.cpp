/*
 * Runs a binary's GoogleTest tests within a temporary home and on a virtual X display, and turns a
 * failed setup into exit status 1.
 */
#include "gtk_support/OwnDisplayTests.h"

#include <gtest/gtest.h>

#include <cerrno>  // program_invocation_short_name
#include <clocale>
#include <exception>
#include <iostream>

#include "app/ProcessEnvironment.h"
#include "gtk_support/TestHome.h"
#include "gtk_support/VirtualDisplay.h"

namespace gtk_test_support {

int RunTestsOnOwnDisplay(int argc, char** argv, const std::string& screen) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs neither the home nor the display, so it returns before either is made.
  if (::testing::GTEST_FLAG(list_tests)) {
    return RUN_ALL_TESTS();
  }
  try {
    app::SetProcessEnvironment();  // as the program's main sets it
    const TestHome home(program_invocation_short_name);
    std::setlocale(LC_ALL, "");
    RequireDisplay(screen);
    return RUN_ALL_TESTS();
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}

}  // namespace gtk_test_support
