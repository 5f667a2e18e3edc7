// The session's end (signals, a lost display, the session manager), raised on the form by
// hand as the toolkit raises it: the position is stored as a close stores it, no box shows,
// and the window ends whatever the store did.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "platform/runtime/Errors.h"

namespace window_tests {
namespace {

using testing_support::Box;
using testing_support::BoxKind;

const std::string FourLinks =
    "; cztery\n[info]\nrazem=3\nostatni=1\n[linki]\n0=http://127.0.0.1/a\n1=http://127.0.0.1/b\n"
    "2=http://127.0.0.1/c\n3=http://127.0.0.1/d\n";

class SessionEndTest : public testing_support::HeadlessFormTest {
 protected:
  std::string ListWithPosition(const std::string& position) {
    std::string text = FourLinks;
    return text.replace(text.find("ostatni=1"), 9, "ostatni=" + position);
  }
};

TEST_F(SessionEndTest, DuringTheWaitStoresTheLinkAfterTheOneOnScreenWithoutABox) {
  WriteList(FourLinks);
  auto& form = Open();
  clock.Advance(10);  // link 1 shows
  ASSERT_EQ(Navigations(), std::vector<std::string>({"http://127.0.0.1/b"}));

  form.EndSession();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.ExitCode(), 0);
  EXPECT_EQ(ReadList(), ListWithPosition("2"));
  EXPECT_TRUE(dialogs.Shown().empty());
}

// The resume rule is the close path's: 0 once the next link is the last one.
TEST_F(SessionEndTest, WhileTheNextToLastLinkShowsStores0AsTheCloseDoes) {
  WriteList(ListWithPosition("2"));
  auto& form = Open();
  clock.Advance(10);  // link 2 of 0..3 shows, so NextIndex is 3, the last index
  form.EndSession();
  EXPECT_EQ(ReadList(), ListWithPosition("0"));
}

TEST_F(SessionEndTest, WhileTheEndBoxIsOpenStores0AndTheBoxsCloseStoresNothingMore) {
  WriteList(ListWithPosition("4"));  // past the last link: the first tick ends the walk
  std::string file_after_end;
  dialogs.WhileShown = [&](const Box&) {
    Form().EndSession();
    file_after_end = ReadList();
    WriteList(ListWithPosition("9"));  // a store after this one would overwrite it
  };
  auto& form = Open();
  clock.Advance(10);

  EXPECT_EQ(dialogs.Texts(BoxKind::Message), std::vector<std::string>({"Wszystkie adresy zaliczone"}));
  EXPECT_EQ(file_after_end, ListWithPosition("0"));
  EXPECT_EQ(ReadList(), ListWithPosition("9")) << "the close after the box stored again";
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.ExitCode(), 0);
}

TEST_F(SessionEndTest, AFailedStoreGoesToStandardErrorWithThePathAndTheWindowEnds) {
  WriteList(FourLinks);
  auto& form = Open();
  clock.Advance(10);
  RemoveList();
  std::filesystem::create_directory(linkstore::LinkListPath());  // nothing can replace a folder

  testing::internal::CaptureStderr();
  form.EndSession();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "Project1: Unable to write to " + linkstore::LinkListPath() + ".\n");
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.ExitCode(), 1);
  EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(SessionEndTest, ASecondEndAndOneAfterTheCloseStoreNothing) {
  WriteList(FourLinks);
  auto& form = Open();
  clock.Advance(10);
  form.EndSession();
  WriteList(ListWithPosition("9"));
  form.EndSession();
  form.Close();
  EXPECT_EQ(ReadList(), ListWithPosition("9"));
  EXPECT_EQ(form.ExitCode(), 0);
}

// Asked before the end, which may still be called off: the position is stored and the walk
// goes on; a store that fails then says so on standard error and keeps the window.
TEST_F(SessionEndTest, TheSessionManagersQueryStoresAndTheWalkGoesOn) {
  WriteList(FourLinks);
  auto& form = Open();
  clock.Advance(10);
  form.QueryEndSession();
  EXPECT_EQ(ReadList(), ListWithPosition("2"));
  EXPECT_FALSE(form.Closed());
  clock.Advance(form.Timer1.Interval());
  EXPECT_EQ(Navigations().size(), 2U);

  chmod(linkstore::LinkListPath().c_str(), 0444);  // not written, even by root
  testing::internal::CaptureStderr();
  form.QueryEndSession();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to write to"), std::string::npos);
  EXPECT_FALSE(form.Closed());
  EXPECT_EQ(form.ExitCode(), 0);
  EXPECT_TRUE(dialogs.Shown().empty());
}

}  // namespace
}  // namespace window_tests
