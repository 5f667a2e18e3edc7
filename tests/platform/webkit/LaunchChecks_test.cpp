// The checks before a page process's launch: what each finds from what the folders, the
// display and the process limit are, and what it tells the user.

#include "platform/webkit/LaunchChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pango/pango.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace webkit_tests {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;

// Googletest takes only letters, digits and underscores in a parameterized test's name, so every
// other byte becomes an underscore: "a task short" gives "a_task_short". Labels that differ only
// in such bytes would end up as the same name, which googletest refuses within one suite.
std::string NameOf(const char* what) {
  std::string name = what;
  for (char& c : name) {
    // The cast is needed because a byte outside ASCII may be negative as a plain char, and
    // std::isalnum is undefined for such values.
    c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

// Paths as the lookup finds them; any other is missing.
platform::FolderLookup Folders(std::map<std::string, int> found) {
  // The lambda owns the map, so the lookup stays usable after this function's argument is gone. It
  // answers 0 for a folder that is there and an errno value otherwise.
  return [found = std::move(found)](const std::string& path) {
    const auto it = found.find(path);
    return it == found.end() ? ENOENT : it->second;
  };
}

// One row for either folder check. `found` gives the lookup's answer for each path: 0 or an errno
// value. The two suites read the last two fields differently: the data folder's test matches both
// texts, while the runtime folder's only asks whether `named` is set and looks for `remedy` in the
// problem's reason.
struct FolderCase {
  const char* what;
  std::map<std::string, int> found;
  std::optional<std::string> named;  // the path the problem names; nothing for no problem
  const char* remedy = "";
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FolderCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FolderCase& folder, std::ostream* out) { *out << folder.what; }

constexpr const char* kData = "/home/ala/.local/share/Project1";

class DataFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderTest, IsAProblemWhenAPathWebKitHandsOnIsThereAndNoFolder) {
  const auto problem = platform::DataFolderProblem(kData, Folders(GetParam().found));

  if (!GetParam().named) {
    // The message is evaluated only when the expectation fails, and then `problem` holds a value,
    // so the dereference is valid.
    EXPECT_EQ(problem, std::nullopt) << problem->why;
    return;
  }
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->cause, platform::LaunchCause::Folder);
  // The comma pins the end of the path. Without it, a case expecting the data folder itself would
  // also pass on a reason that names its mediakeys subfolder. The closing tag does the same for
  // the Polish text below.
  EXPECT_THAT(problem->why, HasSubstr(*GetParam().named + ", "));
  EXPECT_THAT(problem->remedy, HasSubstr(GetParam().remedy));
  EXPECT_THAT(problem->polish_why, HasSubstr("<tt>" + *GetParam().named + "</tt>"));
}

// The rows go down the path level by level: a file or a folder of another user is a problem at the
// data folder and at mediakeys, but a file at mediakeys/v1 is not. An empty map means that nothing
// exists yet, which is no problem either.
INSTANTIATE_TEST_SUITE_P(
    Folders, DataFolderTest,
    testing::Values(FolderCase{"not made yet", {}, std::nullopt},
                    FolderCase{"made, without media keys", {{kData, 0}}, std::nullopt},
                    FolderCase{"made whole",
                               {{kData, 0},
                                {std::string(kData) + "/mediakeys", 0},
                                {std::string(kData) + "/mediakeys/v1", 0}},
                               std::nullopt},
                    FolderCase{"a file", {{kData, ENOTDIR}}, kData, "rename or remove"},
                    FolderCase{"a file for the media keys",
                               {{kData, 0}, {std::string(kData) + "/mediakeys", ENOTDIR}},
                               std::string(kData) + "/mediakeys",
                               "rename or remove"},
                    FolderCase{"another user's", {{kData, EACCES}}, kData, "chown"},
                    FolderCase{"media keys of another user's",
                               {{kData, 0}, {std::string(kData) + "/mediakeys", EACCES}},
                               std::string(kData) + "/mediakeys",
                               "chown"},
                    // WebKit hands on what is there, whatever it is.
                    FolderCase{"a file for the media keys' version",
                               {{kData, 0},
                                {std::string(kData) + "/mediakeys", 0},
                                {std::string(kData) + "/mediakeys/v1", ENOTDIR}},
                               std::nullopt}),
    [](const testing::TestParamInfo<FolderCase>& info) { return NameOf(info.param.what); });

class RuntimeFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(RuntimeFolderTest, IsAProblemWhenThereAndNotAFolderToEnter) {
  const auto problem = platform::RuntimeFolderProblem("/run/user/1000", Folders(GetParam().found));

  if (!GetParam().named) {
    EXPECT_EQ(problem, std::nullopt) << problem->why;
    return;
  }
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->cause, platform::LaunchCause::Folder);
  // The remedy column is matched against `why` here, as its words tell the two causes apart: "may
  // not enter" for EACCES, "not a folder" for ENOTDIR.
  EXPECT_THAT(problem->why, AllOf(HasSubstr("XDG_RUNTIME_DIR=/run/user/1000"), HasSubstr(GetParam().remedy)));
}

// An empty string in `named` still counts as set, so those rows expect a problem; only
// std::nullopt expects none.
INSTANTIATE_TEST_SUITE_P(
    Folders, RuntimeFolderTest,
    testing::Values(FolderCase{"the user's", {{"/run/user/1000", 0}}, std::nullopt},
                    FolderCase{"missing", {}, std::nullopt},
                    FolderCase{"another user's", {{"/run/user/1000", EACCES}}, "", "may not enter"},
                    FolderCase{"a file", {{"/run/user/1000", ENOTDIR}}, "", "not a folder"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return NameOf(info.param.what); });

// The real lookup, on what this test makes.
TEST(LookUpFolderTest, TellsAFolderFromAFileAndFromWhatCannotBeSeen) {
  // The process id keeps test processes running at the same time out of each other's scratch
  // folder.
  const fs::path scratch = fs::temp_directory_path() / ("look-up-folder-" + std::to_string(getpid()));
  fs::create_directories(scratch / "folder");
  std::ofstream{scratch / "file"};

  EXPECT_EQ(platform::LookUpFolder(scratch / "folder"), 0);
  EXPECT_EQ(platform::LookUpFolder(scratch / "file"), ENOTDIR);
  // The system itself reports ENOTDIR for a path that leads through a file. The lookup must say
  // ENOENT here, so that ENOTDIR is kept for a path that is itself there and no folder.
  EXPECT_EQ(platform::LookUpFolder(scratch / "file" / "v1"), ENOENT);
  EXPECT_EQ(platform::LookUpFolder(scratch / "nothing"), ENOENT);
  if (geteuid() != 0) {  // root enters any folder
    // Made before the mode changes, since nothing can be created in the folder once its search
    // permission is gone.
    fs::create_directories(scratch / "folder" / "inside");
    // Mode 0600 leaves the folder listable but not enterable, so what lies inside can no longer be
    // examined.
    chmod((scratch / "folder").c_str(), 0600);
    EXPECT_EQ(platform::LookUpFolder(scratch / "folder"), EACCES);
    EXPECT_EQ(platform::LookUpFolder(scratch / "folder" / "inside"), ENOENT) << "not to be looked at";
    // Search permission has to come back before the clean-up, or remove_all could not delete what
    // is inside and would throw.
    chmod((scratch / "folder").c_str(), 0700);
  }
  fs::remove_all(scratch);
}

struct SocketCase {
  const char* display;
  const char* socket;  // empty: reached over the network
};

class X11SocketPathTest : public testing::TestWithParam<SocketCase> {};

TEST_P(X11SocketPathTest, IsTheSocketOfALocalDisplay) {
  EXPECT_EQ(platform::X11SocketPath(GetParam().display), GetParam().socket);
}

// The screen number is dropped, so ":12.1" gives X12, and a host other than "unix" gives no path,
// nor does a display without a number. The "display_" prefix keeps the test name of the empty
// display from being empty.
INSTANTIATE_TEST_SUITE_P(
    Displays, X11SocketPathTest,
    testing::Values(SocketCase{":0", "/tmp/.X11-unix/X0"}, SocketCase{":12.1", "/tmp/.X11-unix/X12"},
                    SocketCase{"unix:3", "/tmp/.X11-unix/X3"}, SocketCase{"localhost:10.0", ""},
                    SocketCase{":", ""}, SocketCase{"", ""}),
    [](const testing::TestParamInfo<SocketCase>& info) { return "display_" + NameOf(info.param.display); });

// The second argument says whether the socket file exists. It matters only for a local display:
// "localhost:10.0" passes without one.
TEST(X11SocketTest, IsAProblemOnlyForALocalDisplayWithoutItsSocketFile) {
  EXPECT_EQ(platform::X11SocketProblem(":5", true), std::nullopt);
  EXPECT_EQ(platform::X11SocketProblem("localhost:10.0", false), std::nullopt);
  const auto problem = platform::X11SocketProblem(":5", false);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->cause, platform::LaunchCause::Display);
  EXPECT_THAT(platform::Reason(*problem),
              AllOf(HasSubstr("X display :5 has no socket /tmp/.X11-unix/X5"), HasSubstr("abstract socket"),
                    HasSubstr("-v /tmp/.X11-unix:/tmp/.X11-unix")));
}

// A bare name is accepted, while a whole path is a problem even though the same runtime folder is
// given.
TEST(WaylandSocketTest, IsAProblemWhenNamedByItsWholePath) {
  EXPECT_EQ(platform::WaylandSocketProblem("wayland-0", "/run/user/1000"), std::nullopt);
  const auto problem = platform::WaylandSocketProblem("/srv/weston/wayland-1", "/run/user/1000");
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->cause, platform::LaunchCause::Display);
  EXPECT_THAT(platform::Reason(*problem),
              AllOf(HasSubstr("WAYLAND_DISPLAY=/srv/weston/wayland-1"), HasSubstr("(/run/user/1000)"),
                    HasSubstr("WAYLAND_DISPLAY to the socket's name alone")));
}

// One row of task count and limit. `room` is what the message must report as left, so 0 is an
// expected problem and differs from an unset value.
struct LimitCase {
  const char* what;
  long tasks;
  long limit;
  std::optional<long> room;  // told in the problem; nothing for no problem
};

class ProcessLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(ProcessLimitTest, IsAProblemWhenTooLittleRoomIsLeftForAPageProcess) {
  const auto problem = platform::ProcessLimitProblem(GetParam().tasks, GetParam().limit);

  if (!GetParam().room) {
    EXPECT_EQ(problem, std::nullopt) << problem->why;
    return;
  }
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->cause, platform::LaunchCause::ProcessLimit);
  EXPECT_THAT(platform::Reason(*problem),
              AllOf(HasSubstr(std::to_string(GetParam().tasks) + " processes and threads of the " +
                              std::to_string(GetParam().limit)),
                    HasSubstr("leaves " + std::to_string(*GetParam().room) + " where a page process needs " +
                              std::to_string(platform::kPageProcessTasks)),
                    HasSubstr("ulimit -u")));
}

constexpr long kLimit = 4096;

// The rows sit on both sides of the boundary: a count that leaves exactly kPageProcessTasks
// passes, and one task more is a problem. With 4103 tasks against 4096 the room told is 0, not -7.
// A limit of -1 stands for no limit.
INSTANTIATE_TEST_SUITE_P(
    Limits, ProcessLimitTest,
    testing::Values(LimitCase{"no limit", 100000, -1, std::nullopt},
                    LimitCase{"room to spare", 100, kLimit, std::nullopt},
                    LimitCase{"room just enough", kLimit - platform::kPageProcessTasks, kLimit, std::nullopt},
                    LimitCase{"a task short", kLimit - platform::kPageProcessTasks + 1, kLimit,
                              platform::kPageProcessTasks - 1},
                    LimitCase{"at the limit", kLimit, kLimit, 0},
                    LimitCase{"over it", kLimit + 7, kLimit, 0}),
    [](const testing::TestParamInfo<LimitCase>& info) { return NameOf(info.param.what); });

// Each problem's notice is markup Pango takes, whatever the paths hold, and says what
// is wrong and what to do; so does standard error's line.
TEST(LaunchNoticeTest, NamesTheCauseAndTheRemedyInMarkupThatHolds) {
  // The path holds all five characters that markup reserves, and the link some of them. Both must
  // be escaped in the notice for Pango to accept it and give the original characters back in
  // `text`.
  const std::string odd = "/home/<b>&'ala\"/.local/share/Project1";
  const std::string link = "http://example.test/?a=1&b=<2>";
  // The elements of a braced list must share one type. The other checks return an optional, so the
  // sandbox problem, which comes as a plain value, is wrapped in one.
  for (const auto& problem :
       {platform::DataFolderProblem(odd, Folders({{odd, ENOTDIR}})),
        platform::DataFolderProblem(odd, Folders({{odd, EACCES}})),
        platform::RuntimeFolderProblem(odd, Folders({{odd, EACCES}})),
        platform::X11SocketProblem(":1", false), platform::WaylandSocketProblem(odd, odd),
        platform::ProcessLimitProblem(kLimit, kLimit),
        std::optional(platform::SandboxProblem("bwrap: <nie> & tak"))}) {
    ASSERT_TRUE(problem.has_value());
    const auto notice = platform::LaunchNotice(link, *problem);
    // Declared inside the loop so that each round starts with a null error, as GLib requires, and
    // frees its own error and text.
    g_autoptr(GError) error = nullptr;
    g_autofree char* text = nullptr;
    ASSERT_TRUE(pango_parse_markup(notice.c_str(), -1, 0, nullptr, &text, nullptr, &error))
        << error->message << "\n"
        << notice;
    EXPECT_THAT(text, AllOf(HasSubstr("Strony nie mogą być wyświetlone"), HasSubstr(link),
                            HasSubstr("Dlaczego:"), HasSubstr("Jak to naprawić:")));
    // A sandbox problem is held only to the common parts above; the promise that the next address
    // tries again is expected of the other causes.
    if (problem->cause != platform::LaunchCause::Sandbox) {
      EXPECT_THAT(text, AllOf(HasSubstr("proces strony nie może się teraz uruchomić"),
                              HasSubstr("następny adres spróbuje ponownie")));
      EXPECT_THAT(platform::Reason(*problem),
                  AllOf(HasSubstr(problem->why), HasSubstr("; " + problem->remedy)));
    }
  }
}

}  // namespace
}  // namespace webkit_tests
