#include "ProcessTree.h"

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>

namespace webkit_tests {

HeldProcesses::HeldProcesses(std::vector<pid_t> pids) : pids_(std::move(pids)) {
  for (const auto pid : pids_) {
    kill(pid, SIGSTOP);
  }
}

HeldProcesses::~HeldProcesses() {
  for (const auto pid : pids_) {
    kill(pid, SIGKILL);
  }
}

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

// The number after `field` in /proc/<pid>/status; 0 once the process has ended.
std::uint64_t StatusField(pid_t pid, std::string_view field) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(field)) {
      std::istringstream fields(line.substr(field.size()));
      std::uint64_t value = 0;
      fields >> value;
      return value;
    }
  }
  return 0;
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

std::uint64_t ResidentBytes(pid_t pid) { return StatusField(pid, "VmRSS:") * 1024; }

std::uint64_t ThreadsOf(pid_t pid) { return StatusField(pid, "Threads:"); }

std::uint64_t ProcessorTicks(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto name_end = stat.rfind(')');
  if (name_end == std::string::npos) {
    return 0;
  }
  // After the command name: the state is field 3, user and system time fields 14 and 15.
  std::istringstream fields(stat.substr(name_end + 2));
  std::string field;
  for (int skipped = 3; skipped < 14; ++skipped) {
    fields >> field;
  }
  std::uint64_t user = 0;
  std::uint64_t system = 0;
  fields >> user >> system;
  return user + system;
}

}  // namespace webkit_tests
