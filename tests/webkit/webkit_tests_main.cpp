// The browser tests' entry: the test desktop is set up only when tests run, not when
// they are merely listed.

#include <gtest/gtest.h>

#include <memory>

#include "TestDesktop.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // gtest owns the environments it is given.
  testing::AddGlobalTestEnvironment(std::make_unique<webkit_tests::TestDesktop>().release());
  return RUN_ALL_TESTS();
}
