#pragma once
// A home and XDG folders in a fresh temporary folder, so that GTK, WebKit and Mesa write
// nothing into the user's own; set up before GTK starts, removed when the holder goes.

#include <filesystem>
#include <string>

namespace gtk_test_support {

class TestHome {
 public:
  // Raises std::runtime_error when no temporary folder can be made.
  explicit TestHome(const std::string& prefix);
  ~TestHome();
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;
  TestHome(TestHome&&) = delete;
  TestHome& operator=(TestHome&&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The home folder this process runs with, as HOME names it.
[[nodiscard]] std::filesystem::path HomeFolder();

}  // namespace gtk_test_support
