// Killing the program with SIGKILL at random moments while it stores the position: the
// list is always the old file or the new one, whole, and at most the one copy that the
// interrupted write was making is left beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/ScratchFolder.h"
#include "tests/faults/ProgramFolder.h"
#include "tests/faults/WriterProcess.h"

namespace {

using faults_tests::HandWrittenList;
using faults_tests::WithOstatni;

constexpr int Kills = 200;
constexpr int LastIndex = 1000;
const std::vector<std::string> Positions = {"4", "17", "250", "999"};  // all below LastIndex, so stored as is

// A copy the writer was making when it was killed: a hidden name beside the list, and a
// first part of one of the lists it writes.
bool IsInterruptedCopy(const std::string& name, const std::string& bytes,
                       const std::map<std::string, std::string>& versions) {
  if (!name.starts_with(".linki.ini.") || !name.ends_with(".tmp")) {
    return false;
  }
  for (const auto& [value, list] : versions) {
    if (list.starts_with(bytes)) {
      return true;
    }
  }
  return false;
}

TEST(KilledWhileStoring, TheListIsAlwaysOneWholeVersion) {
  const testing_support::ScratchFolder scratch;
  const faults_tests::ProgramFolder program(scratch.Path());
  const std::string original = HandWrittenList(LastIndex, "3");
  program.WriteList(original);
  std::map<std::string, std::string> versions{{"3", original}};  // the list by its ostatni value
  for (const auto& value : Positions) {
    versions.emplace(value, WithOstatni(original, "3", value));
  }

  std::vector<std::string> loop_args{"loop", "0", std::to_string(LastIndex)};
  loop_args.insert(loop_args.end(), Positions.begin(), Positions.end());
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay_us(0, 20000);
  std::map<std::string, int> seen;  // how often each version was found after a kill
  int copies_left = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    faults_tests::WriterProcess writer(program.Writer(), loop_args);
    ASSERT_TRUE(writer.Started());
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    const int status = writer.Kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own: " << status;

    const std::string now = program.ReadList();
    std::string found;
    for (const auto& [value, list] : versions) {
      if (now == list) {
        found = value;
      }
    }
    ASSERT_FALSE(found.empty()) << "kill " << kill << " left a list of " << now.size()
                                << " bytes that is no whole version";
    ++seen[found];

    const auto others = program.OtherNames();
    ASSERT_LE(others.size(), 1U) << "kill " << kill << " left more than one file behind";
    for (const auto& name : others) {
      const std::string path = (program.Folder() / name).string();
      EXPECT_TRUE(IsInterruptedCopy(name, testing_support::ReadBytes(path), versions)) << name;
      std::filesystem::remove(path);
      ++copies_left;
    }
  }

  std::string summary;
  for (const auto& [value, count] : seen) {
    summary += " ostatni=" + value + ": " + std::to_string(count);
  }
  std::cout << Kills << " kills;" << summary << "; a partial copy left by " << copies_left << "\n";
  EXPECT_GE(seen.size(), 3U) << "the kills should land after different stores";
  EXPECT_GT(copies_left, 0) << "no kill landed in the middle of a write";
}

}  // namespace
