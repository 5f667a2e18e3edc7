#pragma once
// What the browser tests run in: a home and XDG folders in a fresh temporary folder, so
// WebKit and Mesa write nothing into the real ones, set up before any test runs; and, for
// the tests that show a browser, an Xvfb display of their own with GTK started on it.

#include <gtest/gtest.h>

#include <filesystem>

namespace webkit_tests {

class TestDesktop : public testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

  [[nodiscard]] static const std::filesystem::path& Home();
};

// Starts the display and GTK on first use; both last until the test process ends.
void RequireDisplay();

}  // namespace webkit_tests
