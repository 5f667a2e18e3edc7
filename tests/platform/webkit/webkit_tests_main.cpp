// The browser tests' entry: the test home is set up only when tests run, not when they are
// merely listed.

#include <gtest/gtest.h>

#include "app/ProcessEnvironment.h"
#include "gtk_support/TestHome.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) {
    return RUN_ALL_TESTS();
  }
  app::SetProcessEnvironment();  // as the program's main sets it
  const gtk_test_support::TestHome home("webkit-tests");
  return RUN_ALL_TESTS();
}
