// Killing the program with SIGKILL at random moments while it stores the position: the
// list is always the old file or the new one, whole, with its ACL and extended attributes,
// whether the store replaces the list by a new copy or, where the folder takes no new file,
// rewrites it where it lies; and at most the one copy that an interrupted replace was making
// is left beside it.
//
// Each test kills the writer 200 times; STORE_KILLS=<number> in the environment sets
// another count (see the README's fault tests).
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FileAttributes.h"
#include "support/ScratchFolder.h"
#include "tests/faults/ProgramFolder.h"
#include "tests/faults/SmallFileSystem.h"
#include "tests/faults/WriterProcess.h"

namespace {

namespace fs = std::filesystem;
using faults_tests::HandWrittenList;
using faults_tests::WithOstatni;

constexpr int DefaultKills = 200;
constexpr int LastIndex = 1000;
// All below LastIndex, so stored as is; in turn the same length, longer and shorter.
const std::vector<std::string> Positions = {"4", "17", "250", "999"};

int Kills() {
  const char* count = std::getenv("STORE_KILLS");
  return count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : DefaultKills;
}

// The list by its ostatni value: the first one and each the writer stores.
std::map<std::string, std::string> Versions(const std::string& original) {
  std::map<std::string, std::string> versions{{"3", original}};
  for (const auto& value : Positions) {
    versions.emplace(value, WithOstatni(original, "3", value));
  }
  return versions;
}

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

// While it lives, processes whose parent dies become this process's children, so that a
// test can wait for whatever a killed writer left running.
class AdoptingOrphans {
 public:
  AdoptingOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~AdoptingOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
  AdoptingOrphans(const AdoptingOrphans&) = delete;
  AdoptingOrphans& operator=(const AdoptingOrphans&) = delete;
  AdoptingOrphans(AdoptingOrphans&&) = delete;
  AdoptingOrphans& operator=(AdoptingOrphans&&) = delete;

  // Waits until every child has ended.
  static void WaitForAll() {
    int status = 0;
    while (::waitpid(-1, &status, 0) > 0 || errno == EINTR) {
    }
  }
};

// The extended attributes, by name, that the list has and keeps.
using Attributes = std::map<std::string, std::string>;

struct KillCounts {
  std::map<std::string, int> seen;  // how often each version was found after a kill
  int torn = 0;                     // lists that were no whole version
  int copies_left = 0;              // partial copies beside the list
  int attributes_lost = 0;          // lists without one of their attributes
  std::string first_torn;

  void Add(const KillCounts& more) {
    for (const auto& [value, count] : more.seen) {
      seen[value] += count;
    }
    if (torn == 0) {
      first_torn = more.first_torn;
    }
    torn += more.torn;
    copies_left += more.copies_left;
    attributes_lost += more.attributes_lost;
  }
};

// Kills a writer storing round and round, kills times, each after a random delay; after
// each kill, and after whatever it left running has ended, looks at the list and removes
// what the kill left beside it.
KillCounts KillWhileStoring(const faults_tests::ProgramFolder& program,
                            const std::map<std::string, std::string>& versions,
                            faults_tests::ChildSetup setup, int kills, const Attributes& attributes = {}) {
  std::vector<std::string> loop_args{"loop", "0", std::to_string(LastIndex)};
  loop_args.insert(loop_args.end(), Positions.begin(), Positions.end());
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay_us(0, 20000);
  const AdoptingOrphans adopting;
  KillCounts counts;
  for (int kill = 0; kill < kills; ++kill) {
    faults_tests::WriterProcess writer(program.Writer(), loop_args, setup);
    EXPECT_TRUE(writer.Started());
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    const int status = writer.Kill();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own: " << status;
    AdoptingOrphans::WaitForAll();

    const std::string now = program.ReadList();
    std::string found;
    for (const auto& [value, list] : versions) {
      if (now == list) {
        found = value;
      }
    }
    if (found.empty() && counts.torn++ == 0) {
      counts.first_torn = "kill " + std::to_string(kill) + " left a list of " + std::to_string(now.size()) +
                          " bytes that is no whole version";
    }
    if (found.empty()) {
      program.WriteList(versions.at("3"));  // a fresh start for the next kill
    } else {
      ++counts.seen[found];
    }
    for (const auto& [name, value] : attributes) {
      if (testing_support::AttributeOf(program.ListPath(), name.c_str()) != value) {
        ++counts.attributes_lost;
        EXPECT_TRUE(testing_support::SetAttribute(program.ListPath(), name.c_str(), value));
      }
    }

    for (const auto& name : program.OtherNames()) {
      const std::string path = (program.Folder() / name).string();
      EXPECT_TRUE(IsInterruptedCopy(name, testing_support::ReadBytes(path), versions)) << name;
      fs::remove(path);
      ++counts.copies_left;
    }
  }
  return counts;
}

std::string Summary(const KillCounts& counts, int kills) {
  std::string summary = std::to_string(kills) + " kills;";
  for (const auto& [value, count] : counts.seen) {
    summary += " ostatni=" + value + ": " + std::to_string(count);
  }
  return summary + "; torn lists: " + std::to_string(counts.torn) + "; a partial copy left by " +
         std::to_string(counts.copies_left);
}

TEST(KilledWhileStoring, TheListIsAlwaysOneWholeVersion) {
  const testing_support::ScratchFolder scratch;
  const faults_tests::ProgramFolder program(scratch.Path());
  const std::string original = HandWrittenList(LastIndex, "3");
  program.WriteList(original);
  const auto versions = Versions(original);
  Attributes attributes = {
      {testing_support::kAccessAcl,
       testing_support::AclValue({{testing_support::AclTag::Owner, 6},
                                  {testing_support::AclTag::User, 6, testing_support::Nobody},
                                  {testing_support::AclTag::OwningGroup, 4},
                                  {testing_support::AclTag::Mask, 6},
                                  {testing_support::AclTag::Other, 0}})},
      {"user.linkwalker.note", "zostaw"}};
  for (const auto& [name, value] : attributes) {
    if (!testing_support::SetAttribute(program.ListPath(), name.c_str(), value)) {
      std::cout << "the test disk takes no " << name << "; the kills do not check attributes\n";
      attributes.clear();
      break;
    }
  }

  // Few kills land between the naming of the copy and the rename (about 1 in 40 here, fewer
  // on a busy machine); more rounds are run until one has, so that the test shows the
  // window was hit.
  constexpr int kMostRounds = 5;
  int kills = 0;
  KillCounts counts;
  for (int round = 0; round < kMostRounds && (round == 0 || counts.copies_left == 0); ++round) {
    counts.Add(KillWhileStoring(program, versions, {}, Kills(), attributes));
    kills += Kills();
  }
  std::cout << "replace: " << Summary(counts, kills) << "\n";
  EXPECT_EQ(counts.torn, 0) << counts.first_torn;
  EXPECT_EQ(counts.attributes_lost, 0) << "lists without their ACL or attribute after a kill";
  EXPECT_GE(counts.seen.size(), 3U) << "the kills should land after different stores";
  EXPECT_GT(counts.copies_left, 0) << "no kill landed in the middle of a write";
}

// The list in a folder that takes no new file: as root, the writer runs as another user who
// may write the list but not the folder.
struct InPlaceDisk {
  const char* name;
  bool tmpfs;
};

void PrintTo(const InPlaceDisk& disk, std::ostream* out) { *out << disk.name; }

class KilledWhileStoringInPlace : public ::testing::TestWithParam<InPlaceDisk> {};

TEST_P(KilledWhileStoringInPlace, TheListIsAlwaysOneWholeVersion) {
  const testing_support::ScratchFolder scratch;
  std::optional<faults_tests::SmallFileSystem> disk;
  if (GetParam().tmpfs && !disk.emplace("size=64m").Mounted()) {
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << disk->Error();
  }
  const faults_tests::ProgramFolder program(disk ? disk->Path() : scratch.Path());
  const std::string original = HandWrittenList(LastIndex, "3");
  program.WriteList(original);
  fs::permissions(program.ListPath(), fs::perms(0666));
  fs::permissions(program.Folder(), fs::perms(0555));
  struct stat before {};
  ASSERT_EQ(::stat(program.ListPath().c_str(), &before), 0);
  const auto versions = Versions(original);

  const int kills = Kills();
  const KillCounts counts =
      KillWhileStoring(program, versions, {.as_nobody = true, .file_size_limit = {}}, kills);
  fs::permissions(program.Folder(), fs::perms(0755));
  std::cout << "in place, " << GetParam().name << ": " << Summary(counts, kills) << "\n";
  EXPECT_EQ(counts.torn, 0) << counts.first_torn;
  EXPECT_GE(counts.seen.size(), 3U) << "the kills should land after different stores";
  EXPECT_EQ(counts.copies_left, 0) << "a store in place makes no copy";
  struct stat after {};
  ASSERT_EQ(::stat(program.ListPath().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the list was replaced, not rewritten in place";
}

INSTANTIATE_TEST_SUITE_P(Disks, KilledWhileStoringInPlace,
                         ::testing::Values(InPlaceDisk{"TestDisk", false}, InPlaceDisk{"Tmpfs", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
