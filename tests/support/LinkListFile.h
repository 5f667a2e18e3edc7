#pragma once
// The linki.ini beside the test executable, where LinkListPath() finds it: what a test
// writes there, reads back and clears away. Header-only, for it needs linkstore, which
// test_support does not link.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "linkstore/LinkStore.h"

namespace testing_support {

struct LinkListFile {
  static void WriteList(const std::string& bytes) {
    std::ofstream(linkstore::LinkListPath(), std::ios::binary) << bytes;
  }

  // The file as it is on disk; empty when there is none.
  static std::string ReadList() {
    std::ifstream in(linkstore::LinkListPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Also what a test left in its place, such as a folder.
  static void RemoveList() { std::filesystem::remove_all(linkstore::LinkListPath()); }
};

}  // namespace testing_support
