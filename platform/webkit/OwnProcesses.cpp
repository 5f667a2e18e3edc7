/*
 * Finds processes by command name by walking the tree of children in /proc, from this process
 * downwards.
 */
#include "platform/webkit/OwnProcesses.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {

namespace {

std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::vector<pid_t> children;
  std::error_code error;
  // The kernel lists children under the thread that started them, so each task is read. For a
  // process already gone, `error` takes the failure and the loop has nothing to visit.
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream file(task.path() / "children");
    for (pid_t child = 0; file >> child;) {
      children.push_back(child);
    }
  }
  return children;
}

std::string CommandName(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(file, name);
  return name;
}

}  // namespace

std::vector<pid_t> OwnProcessesNamed(std::string_view name) {
  std::vector<pid_t> found;
  std::vector<pid_t> pending = ChildrenOf(getpid());
  while (!pending.empty()) {
    const pid_t pid = pending.back();
    pending.pop_back();
    if (CommandName(pid) == name) {
      found.push_back(pid);
    } else {
      // Only a process with another name is looked into, so a match started inside a wrapper
      // process is still reached.
      const auto children = ChildrenOf(pid);
      pending.insert(pending.end(), children.begin(), children.end());
    }
  }
  return found;
}

}  // namespace platform
