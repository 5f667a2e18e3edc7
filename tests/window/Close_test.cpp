// The close path: the close handler decides; an error it raises, or a refusal, keeps the
// window open, and every later close asks again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Errors.h"

namespace window_tests {
namespace {

using platform::TCloseAction;
using testing_support::Box;
using testing_support::BoxKind;

class CountingFormPeer : public platform::FormPeer {
 public:
  explicit CountingFormPeer(int& closedNotices) : closed_notices_(closedNotices) {}
  void Closed() override { ++closed_notices_; }

 private:
  int& closed_notices_;
};

// A form whose close handler does what the test says, one behaviour per close.
class ScriptedForm : public platform::TForm {
 public:
  using Behaviour = std::function<void(TCloseAction&)>;
  ScriptedForm(platform::TApplication& application, std::vector<Behaviour> script)
      : TForm(application, "Form1"), script_(std::move(script)) {}
  int handlerRuns = 0;

 protected:
  void DoClose(TCloseAction& action) override { script_.at(handlerRuns++)(action); }

 private:
  std::vector<Behaviour> script_;
};

const ScriptedForm::Behaviour Throws = [](TCloseAction&) {
  throw platform::EIniFileException("Unable to write to /x");
};
const ScriptedForm::Behaviour Refuses = [](TCloseAction& action) { action = TCloseAction::caNone; };
const ScriptedForm::Behaviour Accepts = [](TCloseAction&) {};

class CloseTest : public ::testing::Test {
 protected:
  ScriptedForm& MakeForm(std::vector<ScriptedForm::Behaviour> script) {
    form_ = std::make_unique<ScriptedForm>(application, std::move(script));
    form_->AttachPeer(std::make_unique<CountingFormPeer>(closedNotices));
    return *form_;
  }

  testing_support::ManualClock clock;
  testing_support::RecordingDialogs dialogs;
  platform::TApplication application{clock, dialogs, "Project1"};
  int closedNotices = 0;

 private:
  std::unique_ptr<ScriptedForm> form_;
};

TEST_F(CloseTest, AHandlerThatThrowsKeepsTheWindowOpenAndALaterCloseRetries) {
  auto& form = MakeForm({Throws, Accepts});

  form.Close();
  EXPECT_FALSE(form.Closed());
  EXPECT_EQ(closedNotices, 0);
  EXPECT_EQ(dialogs.Shown(), std::vector<Box>({{BoxKind::Error, "Project1", "Unable to write to /x."}}));

  form.Close();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(closedNotices, 1);
  EXPECT_EQ(form.handlerRuns, 2);
  EXPECT_EQ(dialogs.Shown().size(), 1U);
}

TEST_F(CloseTest, EveryFailedCloseShowsItsErrorAgain) {
  auto& form = MakeForm({Throws, Throws, Throws});
  form.Close();
  form.Close();
  form.Close();
  EXPECT_FALSE(form.Closed());
  EXPECT_EQ(form.handlerRuns, 3);
  EXPECT_EQ(dialogs.Texts(BoxKind::Error), std::vector<std::string>(3, "Unable to write to /x."));
}

TEST_F(CloseTest, AHandlerThatRefusesKeepsTheWindowOpenWithoutABox) {
  auto& form = MakeForm({Refuses, Accepts});
  form.Close();
  EXPECT_FALSE(form.Closed());
  EXPECT_EQ(closedNotices, 0);
  form.Close();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(closedNotices, 1);
  EXPECT_TRUE(dialogs.Shown().empty());
}

// The main window's own close handler stores the resume position; a write that fails
// leaves the window open, and the next close writes it.
TEST_F(WindowTest, AFailedWriteOfTheResumePositionKeepsTheMainWindowOpen) {
  clock.Advance(10);  // the first tick shows link 0, so the walk would resume at 1
  ASSERT_EQ(Browser().Navigations(), std::vector<std::string>({"http://127.0.0.1/a"}));
  RemoveList();
  std::filesystem::create_directory(linkstore::LinkListPath());  // nothing can replace a folder

  Form().Close();
  EXPECT_FALSE(Form().Closed());
  EXPECT_EQ(dialogs.Shown(), std::vector<Box>({{BoxKind::Error, "Project1",
                                                "Unable to write to " + linkstore::LinkListPath() + "."}}));

  std::filesystem::remove(linkstore::LinkListPath());
  Form().Close();
  EXPECT_TRUE(Form().Closed());
  EXPECT_NE(ReadList().find("ostatni=1"), std::string::npos) << ReadList();
  EXPECT_EQ(dialogs.Shown().size(), 1U);
}

}  // namespace
}  // namespace window_tests
