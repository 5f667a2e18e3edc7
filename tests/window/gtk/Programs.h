#pragma once
// An X display of the test's own: Xvfb on a free display number (it picks one and tells
// us), no window manager, stopped when the holder goes.

#include <sys/types.h>

#include <string>
#include <vector>

namespace window_gtk_tests {

class VirtualDisplay {
 public:
  // Raises std::runtime_error when Xvfb cannot start.
  explicit VirtualDisplay(const std::string& screen);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  VirtualDisplay(VirtualDisplay&&) = delete;
  VirtualDisplay& operator=(VirtualDisplay&&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }  // ":12"

 private:
  pid_t server_ = -1;
  std::string name_;
};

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

}  // namespace window_gtk_tests
