// Two copies of the program storing their positions into the same list while the user
// edits it with an editor that saves through a new file and a rename: the list is always
// one whole version, and the user's last edit is kept. An edit saved while a store is
// between its read and its rename can be lost to that store; the test counts how often.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "support/ScratchFolder.h"
#include "tests/faults/ProgramFolder.h"
#include "tests/faults/WriterProcess.h"

namespace {

using faults_tests::HandWrittenList;

constexpr int LastIndex = 200;
constexpr int Rounds = 150;
constexpr auto PauseAfterEdit = std::chrono::milliseconds(4);  // long enough for each writer to store again
const std::set<std::string> Stored = {"3", "111", "112", "122", "123"};  // the first value and the writers'
const std::string OstatniLine = "\r\n  ostatni = ";

// The list with its ostatni value taken out, or nothing when the list is no whole version
// of ours: no such line, or a value no one wrote.
std::optional<std::string> WithoutPosition(const std::string& list) {
  const auto start = list.find(OstatniLine);
  if (start == std::string::npos) {
    return std::nullopt;
  }
  const auto value_start = start + OstatniLine.size();
  const auto value_end = list.find("\r\n", value_start);
  if (value_end == std::string::npos || !Stored.contains(list.substr(value_start, value_end - value_start))) {
    return std::nullopt;
  }
  return list.substr(0, value_start) + list.substr(value_end);
}

// The user's edit: one more link at the end of [linki], saved the way an editor saves.
std::string AddLinkAsAnEditorWould(const faults_tests::ProgramFolder& program, const std::string& list,
                                   int edit) {
  std::string edited = list;
  const std::string line = std::to_string(LastIndex + 1 + edit) + "=http://127.0.0.1:8080/dopisany/" +
                           std::to_string(edit) + "\r\n";
  edited.insert(edited.find("\r\n[notatki]"), line);  // after the last link, before the blank line
  const std::string saved = (program.Folder() / ".linki.ini.swp").string();
  testing_support::WriteBytes(saved, edited);
  std::filesystem::rename(saved, program.ListPath());
  return edited;
}

// A copy that a writer killed in the middle of a store leaves beside the list.
bool IsInterruptedCopy(const std::string& name) {
  return name.starts_with(".linki.ini.") && name.ends_with(".tmp");
}

// How the two writers store: back to back (a store is always under way), or now and then.
struct Pace {
  const char* name;
  int pause_ms;
};

void PrintTo(const Pace& pace, std::ostream* out) { *out << pace.name; }

class TwoWritersAndAUser : public ::testing::TestWithParam<Pace> {};

TEST_P(TwoWritersAndAUser, NoTornListAndTheLastEditIsKept) {
  const testing_support::ScratchFolder scratch;
  const faults_tests::ProgramFolder program(scratch.Path());
  program.WriteList(HandWrittenList(LastIndex, "3"));
  std::set<std::string> versions = {*WithoutPosition(program.ReadList())};  // every version the user saved

  int kept = 0;
  int lost = 0;
  {
    const std::string pause = std::to_string(GetParam().pause_ms);
    const std::string last = std::to_string(LastIndex);
    faults_tests::WriterProcess first(program.Writer(), {"loop", pause, last, "111", "112"});
    faults_tests::WriterProcess second(program.Writer(), {"loop", pause, last, "122", "123"});
    for (int edit = 0; edit < Rounds; ++edit) {
      const std::string before = program.ReadList();
      const auto before_version = WithoutPosition(before);
      ASSERT_TRUE(before_version && versions.contains(*before_version))
          << "round " << edit << ": the list is torn";
      const auto edited = *WithoutPosition(AddLinkAsAnEditorWould(program, before, edit));
      versions.insert(edited);
      std::this_thread::sleep_for(PauseAfterEdit);
      const auto after = WithoutPosition(program.ReadList());
      ASSERT_TRUE(after && versions.contains(*after)) << "round " << edit << ": the list is torn";
      ++(*after == edited ? kept : lost);
    }
    for (auto* writer : {&first, &second}) {
      const int status = writer->Kill();
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << "a writer stopped on its own: " << status;
    }
  }
  std::cout << GetParam().name << ": " << Rounds << " edits among two writers, " << kept << " kept, " << lost
            << " lost to a store that read the list before the edit was saved and replaced it after\n";
  ::testing::Test::RecordProperty("edits_lost", lost);
  for (const auto& name : program.OtherNames()) {
    EXPECT_TRUE(IsInterruptedCopy(name)) << name;  // what the two kills may have left
    std::filesystem::remove(program.Folder() / name);
  }

  // Once no store runs at the same moment, an edit saved while the program ran is kept.
  const std::string last_edit = AddLinkAsAnEditorWould(program, program.ReadList(), Rounds);
  const auto outcome = faults_tests::StoreOnce(program.Writer(), LastIndex, 111);
  ASSERT_EQ(outcome.output, "stored\n");
  EXPECT_EQ(WithoutPosition(program.ReadList()), WithoutPosition(last_edit));
  EXPECT_NE(program.ReadList().find(OstatniLine + "111\r\n"), std::string::npos);
  EXPECT_EQ(program.OtherNames(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Paces, TwoWritersAndAUser,
                         ::testing::Values(Pace{"BackToBack", 0}, Pace{"Every20ms", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
