#pragma once
// The headless main window, opened over a linki.ini of three links beside the test
// executable.

#include <gtest/gtest.h>

#include <string>

#include "support/HeadlessForm.h"

namespace window_tests {

inline const std::string ThreeLinks =
    "[info]\nrazem=2\nostatni=0\n[linki]\n0=http://127.0.0.1/a\n1=http://127.0.0.1/b\n2=http://127.0.0.1/c\n";

class WindowTest : public testing_support::HeadlessFormTest {
 protected:
  WindowTest() {
    WriteList(ThreeLinks);
    Open();
  }
};

}  // namespace window_tests
