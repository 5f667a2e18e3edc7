/*
 * Checks what the main window does between opening and its first tick, for lists that are empty,
 * unreadable, normal or oddly numbered. Each test puts something at the list's path, opens the
 * window, which loads it, and then moves the manual clock by hand. The list has to be in place
 * before Open(). Dialogs and navigations are recorded, so a test can also show that nothing more
 * happens later.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "WalkFixture.h"

namespace visit_tests {
namespace {

const std::string Heading = "Te adresy zostaną wczytane:";

// razem is the index of the last link, not a count: razem=2 stands for keys 0 to 2. A razem that
// is 0, absent or not a number makes the list empty, even when [linki] has a key 0.
struct EmptyListCase {
  const char* name;
  const char* file;  // nullptr: no linki.ini at all
};

class EmptyList : public WalkTest, public ::testing::WithParamInterface<EmptyListCase> {};

TEST_P(EmptyList, SaysSoThenClosesWithoutStartingTheTimer) {
  const std::string original = GetParam().file != nullptr ? GetParam().file : "";
  if (GetParam().file != nullptr) {
    WriteList(original);
  }
  std::string fileWhileBoxOpen;  // the close path stores the position only after the box
  dialogs.WhileShown = [&](const Box&) { fileWhileBoxOpen = ReadList(); };
  auto& form = Open();

  EXPECT_EQ(dialogs.Shown(), std::vector<Box>({{BoxKind::Message, "Project1", "Nie ma adresów"}}));
  EXPECT_EQ(fileWhileBoxOpen, original);
  EXPECT_TRUE(form.Closed());
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_FALSE(form.Timer1.Armed());
  EXPECT_EQ(form.Memo1.Lines.All(), std::vector<std::string>({Heading}));
  // Reloads the file, so the 0 is what the next run would resume at, also in the case that began
  // with ostatni=4.
  EXPECT_EQ(StoredPosition(), 0);

  // A minute is far beyond the first tick, so a timer left running would show up here as a
  // navigation or a second box.
  clock.Advance(60000);
  EXPECT_TRUE(Navigations().empty());
  EXPECT_EQ(dialogs.Shown().size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyList,
    ::testing::Values(
        EmptyListCase{"no_file", nullptr},
        EmptyListCase{"razem_0_with_key_0", "[info]\nrazem=0\nostatni=4\n[linki]\n0=http://a/\n"},
        EmptyListCase{"razem_missing", "[info]\nostatni=0\n[linki]\n0=http://a/\n1=http://b/\n"},
        EmptyListCase{"razem_not_a_number", "[info]\nrazem=dwa\n[linki]\n0=http://a/\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A linki.ini that cannot be read has no position to keep: the store's error shows once and
// the program ends, whatever stands at the path; nothing blocks on a FIFO or reads a device.
struct UnreadableListCase {
  const char* name;
  // Puts the obstacle at the path before the window opens. It returns void because ASSERT_EQ may
  // only be used in a function that does; a failed one leaves just this function, not the test.
  std::function<void(const std::string& path)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; it names the case in failure output.
void PrintTo(const UnreadableListCase& list, std::ostream* out) { *out << list.name; }

class UnreadableList : public WalkTest, public ::testing::WithParamInterface<UnreadableListCase> {};

TEST_P(UnreadableList, SaysNoLinksThenTheFailedStoreOnceAndEnds) {
  const std::string path = linkstore::LinkListPath();
  GetParam().make(path);
  auto& form = Open();

  // Whole vectors are compared, so this fixes the order of the two boxes and that each comes once.
  EXPECT_EQ(dialogs.Shown(),
            std::vector<Box>({{BoxKind::Message, "Project1", "Nie ma adresów"},
                              {BoxKind::Error, "Project1", "Unable to write to " + path + "."}}));
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.ExitCode(), 1);
  // The check follows symlinks: a link still in place counts as its target, a device or a folder.
  // A regular file would mean that the store had written over it.
  EXPECT_FALSE(std::filesystem::is_regular_file(path)) << "the store replaced what stood there";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableList,
    ::testing::Values(
        UnreadableListCase{"folder",
                           [](const std::string& path) { std::filesystem::create_directory(path); }},
        UnreadableListCase{"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        UnreadableListCase{
            "link_to_dev_zero",
            [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        UnreadableListCase{"link_to_a_folder",
                           [](const std::string& path) {
                             std::filesystem::create_symlink(std::filesystem::temp_directory_path(), path);
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

// A list that was read keeps the close path's rule: its failed store keeps the window, and
// each close tries again.
TEST_F(WalkTest, AnEmptyListThatWasReadButCannotBeWrittenKeepsTheWindow) {
  WriteList("[info]\nrazem=0\nostatni=3\n");
  chmod(linkstore::LinkListPath().c_str(), 0444);  // not written, even by root
  auto& form = Open();
  EXPECT_FALSE(form.Closed());
  form.Close();
  EXPECT_FALSE(form.Closed());
  EXPECT_EQ(form.ExitCode(), 0);
  // One error comes from the close that the empty list sets off by itself, the other from the
  // explicit Close().
  EXPECT_EQ(dialogs.Texts(BoxKind::Error).size(), 2U);
}

TEST_F(WalkTest, ThreeLinksAreListedUnderTheHeadingAndTheTimerStartsAt10ms) {
  WriteList(ListText("2", "0", NumberedLinks(3)));
  auto& form = Open();

  std::vector<std::string> expected{Heading};
  for (const auto& link : NumberedLinks(3)) {
    expected.push_back(link);
  }
  EXPECT_EQ(form.Memo1.Lines.All(), expected);
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval(), static_cast<std::uint32_t>(kFirstTick));
  EXPECT_EQ(form.Timer1.NextTick(), clock.Now() + ManualClock::Ms{kFirstTick});
  EXPECT_EQ(linkstore::WaitSpread, kSpread);
  EXPECT_TRUE(dialogs.Shown().empty());
  EXPECT_FALSE(form.Closed());

  // Stopping one millisecond short and then stepping onto the tick pins the delay from both sides.
  clock.Advance(kFirstTick - 1);
  EXPECT_TRUE(Navigations().empty());
  clock.Advance(1);
  EXPECT_EQ(Navigations(), std::vector<std::string>({NumberedLinks(3)[0]}));
}

TEST_F(WalkTest, MissingLinkKeyIsListedAsTheDefaultLink) {
  // Indexes 0 to 2 are wanted and key 1 is absent: its slot takes DefaultLink, and key 2 keeps its
  // own place.
  WriteList("[info]\nrazem=2\n[linki]\n0=http://a/\n2=http://c/\n");
  auto& form = Open();
  EXPECT_EQ(
      form.Memo1.Lines.All(),
      std::vector<std::string>({Heading, "http://a/", std::string(linkstore::DefaultLink), "http://c/"}));
}

// Unlike razem=0, -1 does not count as an empty list: the timer starts, and the first tick finds
// position 0 already past the last index.
TEST_F(WalkTest, NegativeRazemListsNothingAndTheFirstTickEndsTheRun) {
  WriteList(ListText("-1", "0", NumberedLinks(2)));
  auto& form = Open();
  EXPECT_EQ(form.Memo1.Lines.All(), std::vector<std::string>({Heading}));
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval(), static_cast<std::uint32_t>(kFirstTick));

  clock.Advance(kFirstTick);
  EXPECT_TRUE(Navigations().empty());
  EXPECT_EQ(dialogs.Texts(BoxKind::Message), std::vector<std::string>({"Wszystkie adresy zaliczone"}));
  EXPECT_TRUE(form.Closed());
}

TEST_F(WalkTest, ResumePositionPastTheLastLinkListsAllAndEndsAtTheFirstTick) {
  WriteList(ListText("5", "7", NumberedLinks(6)));
  auto& form = Open();
  // The heading and six links: the resume position does not shorten the list.
  EXPECT_EQ(form.Memo1.Lines.Count(), 7U);

  clock.Advance(kFirstTick);
  EXPECT_TRUE(Navigations().empty());
  EXPECT_EQ(dialogs.Texts(BoxKind::Message), std::vector<std::string>({"Wszystkie adresy zaliczone"}));
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(StoredPosition(), 0);
}

}  // namespace
}  // namespace visit_tests
