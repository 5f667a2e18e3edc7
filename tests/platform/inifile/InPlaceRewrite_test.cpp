/*
 * Checks the rewriting of a file through an open descriptor, and the span of bytes such a rewrite
 * has to touch. Each row gives an old text, a new text and the expected span; the parameterised
 * test compares the span first, then lets the rewrite work on a scratch file and compares the
 * bytes left there. The last test repeats a rewrite in a process that ignores SIGCHLD.
 */
#include "platform/inifile/InPlaceRewrite.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "platform/inifile/FileDescriptor.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

namespace {

using platform::ChangedSpan;
using platform::ChangedSpanOf;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

struct Rewrite {
  const char* name;
  std::string old_text;
  std::string new_text;
  // In order: the first differing byte, the end of the changed part in the old text, and its end
  // in the new text.
  ChangedSpan span;
};

// GoogleTest finds this by the type's namespace; without it, a failure would show a row as raw
// bytes.
void PrintTo(const Rewrite& c, std::ostream* out) { *out << c.name; }

class RewriteInPlaceTest : public ::testing::TestWithParam<Rewrite> {};

TEST_P(RewriteInPlaceTest, ChangesOnlyTheSpanAndLeavesTheNewText) {
  EXPECT_EQ(ChangedSpanOf(GetParam().old_text, GetParam().new_text), GetParam().span);
  const testing_support::ScratchFolder folder;
  const std::string file = folder.File("linki.ini");
  WriteBytes(file, GetParam().old_text);
  {
    // The inner block ends the descriptor's life before the file is read back.
    const platform::FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(fd.IsOpen());
    EXPECT_TRUE(platform::RewriteInPlace(fd.Get(), GetParam().old_text, GetParam().new_text));
  }
  EXPECT_EQ(ReadBytes(file), GetParam().new_text);
}

// With equal lengths the span stops after the last differing byte: 4 to 7 at offset 15 gives {15,
// 16, 16}. With unequal lengths what follows shifts, so the span runs to both ends: 9 to 10 at 15
// gives {15, 25, 26}, the ends being the two text lengths. Equal texts give an empty span at the
// end.
INSTANTIATE_TEST_SUITE_P(
    Texts, RewriteInPlaceTest,
    ::testing::Values(
        Rewrite{"SameLength", "[info]\nostatni=4\nrazem=9\n", "[info]\nostatni=7\nrazem=9\n", {15, 16, 16}},
        Rewrite{"Longer", "[info]\nostatni=9\nrazem=9\n", "[info]\nostatni=10\nrazem=9\n", {15, 25, 26}},
        Rewrite{"Shorter", "[info]\nostatni=10\nrazem=9\n", "[info]\nostatni=9\nrazem=9\n", {15, 26, 25}},
        Rewrite{"RepeatedDigits", "ostatni=111\n", "ostatni=1111\n", {11, 12, 13}},
        Rewrite{"NewIsAPrefix", "ostatni=1\n; tail\n", "ostatni=1\n", {10, 17, 10}},
        Rewrite{"OldIsAPrefix", "ostatni=1\n", "ostatni=1\n; tail\n", {10, 10, 17}},
        Rewrite{"FromEmpty", "", "[info]\nostatni=0\n", {0, 0, 17}},
        Rewrite{"ToEmpty", "[info]\nostatni=0\n", "", {0, 17, 0}},
        Rewrite{"LastByte", "ostatni=1", "ostatni=2", {8, 9, 9}},
        Rewrite{"Unchanged", "ostatni=1\n", "ostatni=1\n", {10, 10, 10}},
        Rewrite{"AcrossPages",
                std::string(5000, 'a') + "ostatni=9\n" + std::string(9000, 'z'),
                std::string(5000, 'a') + "ostatni=10\n" + std::string(9000, 'z'),
                {5008, 14010, 14011}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rewrite runs in a child process; a program that lets the system reap its children
// cannot learn how the child ended, and looks at the file instead.
TEST(RewriteInPlaceWithoutChildStatus, TellsFromTheFileWhetherItWorked) {
  const testing_support::ScratchFolder folder;
  const std::string file = folder.File("linki.ini");
  WriteBytes(file, "ostatni=9\n");
  // The signal setting is made inside the child, so the test process keeps its own.
  const auto report = testing_support::RunInChild(testing_support::Rights::Keep, [&] {
    ::signal(SIGCHLD, SIG_IGN);
    const platform::FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
    return std::string(platform::RewriteInPlace(fd.Get(), "ostatni=9\n", "ostatni=10\n") ? "written"
                                                                                         : "failed");
  });
  EXPECT_EQ(report.message, "returned: written");
  EXPECT_EQ(ReadBytes(file), "ostatni=10\n");
}

}  // namespace
