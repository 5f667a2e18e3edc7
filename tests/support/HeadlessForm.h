#pragma once
// The main window, shown by no toolkit, on a hand-driven clock with recording dialogs, a
// fake browser and a scripted generator. The linki.ini beside the test executable is
// removed before and after each test. Header-only, for it needs the window library, which
// test_support does not link.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "support/HeadlessToolkit.h"
#include "support/LinkListFile.h"
#include "support/ManualClock.h"
#include "support/RecordingDialogs.h"
#include "support/ScriptedRandom.h"
#include "window/Unit1.h"

namespace testing_support {

class HeadlessFormTest : public ::testing::Test, protected LinkListFile {
 protected:
  HeadlessFormTest() { RemoveList(); }
  ~HeadlessFormTest() override {
    form_.reset();
    RemoveList();
  }
  HeadlessFormTest(const HeadlessFormTest&) = delete;
  HeadlessFormTest& operator=(const HeadlessFormTest&) = delete;
  HeadlessFormTest(HeadlessFormTest&&) = delete;
  HeadlessFormTest& operator=(HeadlessFormTest&&) = delete;

  // Creates the window, which runs FormCreate at once.
  window::TForm1& Open() {
    form_ = std::make_unique<window::TForm1>(application, toolkit, random);
    return *form_;
  }
  [[nodiscard]] window::TForm1& Form() const { return *form_; }
  [[nodiscard]] FakeBrowserEngine& Browser() const { return toolkit.Browser(); }
  [[nodiscard]] const std::vector<std::string>& Navigations() const { return Browser().Navigations(); }

  ManualClock clock;
  RecordingDialogs dialogs;
  platform::TApplication application{clock, dialogs, "Project1"};
  HeadlessToolkit toolkit;
  ScriptedRandom random;

 private:
  std::unique_ptr<window::TForm1> form_;
};

}  // namespace testing_support
