#pragma once
// The programs a GTK test runs beside itself: xdotool as the user's keys and mouse,
// ImageMagick for screenshots.

#include <sys/types.h>

#include <string>
#include <vector>

namespace gtk_test_support {

// Runs a program to its end with the test's environment; returns its exit status, or -1.
int RunProgram(const std::vector<std::string>& arguments);

// A running program that the test waits for while the main loop goes on. Its holder waits
// up to 5 s for it to end before stopping it.
class RunningProgram {
 public:
  explicit RunningProgram(const std::vector<std::string>& arguments);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  RunningProgram(RunningProgram&&) = delete;
  RunningProgram& operator=(RunningProgram&&) = delete;

  // True once it has ended; does not wait.
  [[nodiscard]] bool Ended();

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

}  // namespace gtk_test_support
