#pragma once
// The walk through the headless main window, over a linki.ini the test writes beside the
// test executable.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "linkstore/LinkStore.h"
#include "support/HeadlessForm.h"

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

// The headless main window, opened by the test once it has written the list.
class WalkTest : public testing_support::HeadlessFormTest {
 protected:
  // What the next run would resume at.
  static std::int32_t StoredPosition() {
    linkstore::LoadLinkList();
    return linkstore::NextIndex;
  }
};

}  // namespace visit_tests
