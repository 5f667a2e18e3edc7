#pragma once
// The main window on a hand-driven clock with recording dialogs, a fake browser and a
// scripted generator, over a linki.ini the test writes beside the test executable.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "linkstore/LinkStore.h"
#include "platform/Application.h"
#include "support/HeadlessToolkit.h"
#include "support/ManualClock.h"
#include "support/RecordingDialogs.h"
#include "support/ScriptedRandom.h"
#include "window/Unit1.h"

namespace visit_tests {

using testing_support::Box;
using testing_support::BoxKind;
using testing_support::ManualClock;

// "Link0", "Link1", ... as keys 0 to count - 1 of [linki].
inline std::vector<std::string> NumberedLinks(int count) {
  std::vector<std::string> links;
  for (int i = 0; i < count; ++i) {
    links.push_back("http://127.0.0.1/link" + std::to_string(i));
  }
  return links;
}

inline std::string ListText(const std::string& razem, const std::string& ostatni,
                            const std::vector<std::string>& links) {
  std::string text = "[info]\nrazem=" + razem + "\nostatni=" + ostatni + "\n[linki]\n";
  for (std::size_t i = 0; i < links.size(); ++i) {
    text += std::to_string(i) + "=" + links[i] + "\n";
  }
  return text;
}

class WalkTest : public ::testing::Test {
 protected:
  WalkTest() { std::filesystem::remove(linkstore::LinkListPath()); }
  ~WalkTest() override {
    form_.reset();
    std::filesystem::remove(linkstore::LinkListPath());
  }
  WalkTest(const WalkTest&) = delete;
  WalkTest& operator=(const WalkTest&) = delete;

  static void WriteList(const std::string& text) {
    std::ofstream(linkstore::LinkListPath(), std::ios::binary) << text;
  }

  // The file as it is on disk; empty when there is none.
  static std::string ReadList() {
    std::ifstream in(linkstore::LinkListPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Creates the window, which runs FormCreate at once.
  window::TForm1& Open() {
    form_ = std::make_unique<window::TForm1>(application, toolkit, random);
    return *form_;
  }
  [[nodiscard]] window::TForm1& Form() const { return *form_; }
  [[nodiscard]] testing_support::FakeBrowserEngine& Browser() const { return toolkit.Browser(); }
  [[nodiscard]] const std::vector<std::string>& Navigations() const { return Browser().Navigations(); }

  // What the next run would resume at.
  static std::int32_t StoredPosition() {
    linkstore::LoadLinkList();
    return linkstore::NextIndex;
  }

  testing_support::ManualClock clock;
  testing_support::RecordingDialogs dialogs;
  platform::TApplication application{clock, dialogs, "Project1"};
  testing_support::HeadlessToolkit toolkit;
  testing_support::ScriptedRandom random;

 private:
  std::unique_ptr<window::TForm1> form_;
};

}  // namespace visit_tests
