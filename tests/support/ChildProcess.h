#pragma once
// Running a piece of a test in a forked child: to give up root's rights (which ignore
// permission bits), to set limits on that child alone, or to kill it in the middle of work.

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <exception>
#include <functional>
#include <string>

namespace testing_support {

inline constexpr uid_t Nobody = 65534;

struct ChildReport {
  std::string message;  // what the work returned, or the message of what it threw; empty if it died
};

// As root, becomes "nobody"; otherwise the permission bits already hold for us.
inline bool DropRights() {
  if (::geteuid() != 0) {
    return true;
  }
  return ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
}

enum class Rights { Keep, Drop };

// Runs work in a child and hands back what it returned or threw.
inline ChildReport RunInChild(Rights rights, const std::function<std::string()>& work) {
  std::array<int, 2> pipe_ends{};
  if (::pipe(pipe_ends.data()) != 0) {
    return {"no pipe"};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    std::string message;
    try {
      if (rights == Rights::Drop && !DropRights()) {
        message = "cannot drop rights";
      } else {
        message = "returned: " + work();
      }
    } catch (const std::exception& error) {
      message = std::string("threw: ") + error.what();
    }
    [[maybe_unused]] const auto written = ::write(pipe_ends[1], message.data(), message.size());
    ::_exit(0);  // nothing of the test framework may run twice
  }
  ::close(pipe_ends[1]);
  ChildReport report;
  std::array<char, 4096> buffer{};
  ssize_t got = 0;
  while ((got = ::read(pipe_ends[0], buffer.data(), buffer.size())) > 0) {
    report.message.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(pipe_ends[0]);
  ::waitpid(child, nullptr, 0);
  return report;
}

}  // namespace testing_support
