#pragma once
// A linki.ini beside the test executable, where LinkListPath() finds it, removed before
// and after each test; the run state starts from values no load would give.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "linkstore/LinkStore.h"
#include "support/LinkListFile.h"

namespace linkstore_tests {

class LinkListTest : public ::testing::Test, protected testing_support::LinkListFile {
 protected:
  LinkListTest() {
    RemoveList();
    linkstore::LinkTable.fill("stale");
    linkstore::NextIndex = 12345;
    linkstore::LastIndex = 12345;
    linkstore::WaitSpread = 30;
  }
  ~LinkListTest() override { RemoveList(); }
  LinkListTest(const LinkListTest&) = delete;
  LinkListTest& operator=(const LinkListTest&) = delete;
  LinkListTest(LinkListTest&&) = delete;
  LinkListTest& operator=(LinkListTest&&) = delete;

  // How many slots, from the first, hold a link; the rest must be empty.
  static std::size_t FilledSlots() {
    std::size_t filled = 0;
    while (filled < linkstore::kLinkSlots && !linkstore::LinkTable[filled].empty()) {
      ++filled;
    }
    for (std::size_t i = filled; i < linkstore::kLinkSlots; ++i) {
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

// The same `size` bytes each time, of every value alike.
inline std::string RandomBytes(std::size_t size) {
  std::mt19937 generator(20240601);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (auto& b : bytes) {
    b = static_cast<char>(byte(generator));
  }
  return bytes;
}

}  // namespace linkstore_tests
