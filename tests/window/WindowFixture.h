#pragma once
// The main window, shown by no toolkit, on a hand-driven clock with recording dialogs,
// opened over a linki.ini of three links beside the test executable.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "linkstore/LinkStore.h"
#include "platform/Application.h"
#include "support/HeadlessToolkit.h"
#include "support/ManualClock.h"
#include "support/RecordingDialogs.h"
#include "support/ScriptedRandom.h"
#include "window/Unit1.h"

namespace window_tests {

inline const std::string ThreeLinks =
    "[info]\nrazem=2\nostatni=0\n[linki]\n0=http://127.0.0.1/a\n1=http://127.0.0.1/b\n2=http://127.0.0.1/c\n";

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    RemoveList();
    std::ofstream(linkstore::LinkListPath(), std::ios::binary) << ThreeLinks;
    form_ = std::make_unique<window::TForm1>(application, toolkit, random);
  }
  ~WindowTest() override {
    form_.reset();
    RemoveList();
  }
  WindowTest(const WindowTest&) = delete;
  WindowTest& operator=(const WindowTest&) = delete;

  [[nodiscard]] window::TForm1& Form() const { return *form_; }
  [[nodiscard]] testing_support::FakeBrowserEngine& Browser() const { return toolkit.Browser(); }

  static void RemoveList() { std::filesystem::remove_all(linkstore::LinkListPath()); }
  static std::string ReadList() {
    std::ifstream in(linkstore::LinkListPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testing_support::ManualClock clock;
  testing_support::RecordingDialogs dialogs;
  platform::TApplication application{clock, dialogs, "Project1"};
  testing_support::HeadlessToolkit toolkit;
  testing_support::ScriptedRandom random;

 private:
  std::unique_ptr<window::TForm1> form_;
};

}  // namespace window_tests
