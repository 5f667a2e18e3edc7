#pragma once
// A linki.ini beside the test executable, where LinkListPath() finds it, removed before
// and after each test; the run state starts from values no load would give.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "linkstore/LinkStore.h"

namespace linkstore_tests {

class LinkListTest : public ::testing::Test {
 protected:
  LinkListTest() {
    std::filesystem::remove_all(linkstore::LinkListPath());
    linkstore::LinkTable.fill("stale");
    linkstore::NextIndex = 12345;
    linkstore::LastIndex = 12345;
    linkstore::WaitSpread = 30;
  }
  ~LinkListTest() override { std::filesystem::remove_all(linkstore::LinkListPath()); }
  LinkListTest(const LinkListTest&) = delete;
  LinkListTest& operator=(const LinkListTest&) = delete;
  LinkListTest(LinkListTest&&) = delete;
  LinkListTest& operator=(LinkListTest&&) = delete;

  static void WriteList(const std::string& bytes) {
    std::ofstream(linkstore::LinkListPath(), std::ios::binary) << bytes;
  }

  static std::string ReadList() {
    std::ifstream in(linkstore::LinkListPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // How many slots, from the first, hold a link; the rest must be empty.
  static std::size_t FilledSlots() {
    std::size_t filled = 0;
    while (filled < linkstore::LinkSlots && !linkstore::LinkTable[filled].empty()) {
      ++filled;
    }
    for (std::size_t i = filled; i < linkstore::LinkSlots; ++i) {
      EXPECT_TRUE(linkstore::LinkTable[i].empty()) << "slot " << i << " after the last link";
    }
    return filled;
  }
};

// "[linki]" with keys 0 to count - 1 holding "L0", "L1", ...
inline std::string NumberedLinks(int count, const std::string& line_end = "\n") {
  std::string text = "[linki]" + line_end;
  for (int i = 0; i < count; ++i) {
    text += std::to_string(i) + "=L" + std::to_string(i) + line_end;
  }
  return text;
}

}  // namespace linkstore_tests
