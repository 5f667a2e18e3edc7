/*
 * Answers questions about running processes by reading /proc afresh on each call. Read turns one
 * stat file into a parent and a name, and the ancestry functions climb from parent to parent with
 * it until they meet this process or run out. Processes may end during a walk; one that can no
 * longer be read has parent 0, which ends the climb.
 */
#include "ProcessTree.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace webkit_tests {

namespace {

struct ProcessEntry {
  pid_t parent = 0;
  std::string name;
};

// /proc/<pid>/stat: "pid (name) state ppid ..."; the name may hold blanks and brackets.
ProcessEntry Read(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(file, line);
  const auto open = line.find('(');
  // The last bracket closes the name, as the name may contain brackets itself: "42 (a) b) S 7"
  // gives the name "a) b", state S and parent 7.
  const auto close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) {
    return {};
  }
  ProcessEntry entry;
  entry.name = line.substr(open + 1, close - open - 1);
  char state = 0;
  std::istringstream rest(line.substr(close + 1));
  rest >> state >> entry.parent;
  return entry;
}

bool DescendsFromUs(pid_t pid) {
  // Parent 1 is init and 0 means none or unreadable, so both end the climb without a match.
  for (pid_t up = Read(pid).parent; up > 1; up = Read(up).parent) {
    if (up == getpid()) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<pid_t> DescendantsNamed(const std::string& name) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const auto text = entry.path().filename().string();
    // Skips entries such as "self" and "meminfo", so stoi gets digits only.
    if (text.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const auto pid = static_cast<pid_t>(std::stoi(text));
    // Linux cuts command names to 15 characters, so callers must pass a name no longer than that.
    if (Read(pid).name.starts_with(name) && DescendsFromUs(pid)) {
      found.push_back(pid);
    }
  }
  return found;
}

std::vector<std::string> AncestorNames(pid_t pid) {
  std::vector<std::string> names;
  for (pid_t up = Read(pid).parent; up > 1 && up != getpid(); up = Read(up).parent) {
    names.push_back(Read(up).name);
  }
  return names;
}

std::uint64_t ResidentBytes(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("VmRSS:")) {
      // The six characters skipped are "VmRSS:". The kernel counts in units of 1024 bytes, so 2048
      // there returns 2097152.
      std::istringstream fields(line.substr(6));
      std::uint64_t kib = 0;
      fields >> kib;
      return kib * 1024;
    }
  }
  return 0;
}

}  // namespace webkit_tests
