#pragma once
// The walk through the headless main window, over a linki.ini the test writes beside the
// test executable.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "linkstore/LinkStore.h"
#include "support/HeadlessForm.h"
#include "visit/WalkTiming.h"

namespace visit_tests {

using testing_support::Box;
using testing_support::BoxKind;
using testing_support::ManualClock;

// The walk's pace as visit/WalkTiming.h sets it, in the test clock's milliseconds.
constexpr std::int64_t kFirstTick = visit::kFirstTickMs;
constexpr std::int64_t kSpeedUpTick = visit::kSpeedUpTickMs;
constexpr int kShortest = visit::kShortestWaitSeconds;         // seconds, the draw 0
constexpr int kSpread = visit::kNormalWaitSpread;              // draws 0 to kSpread - 1
constexpr int kLongest = kShortest + kSpread - 1;              // seconds
constexpr int kFast = kShortest + visit::kFastWaitSpread - 1;  // every wait once sped up
constexpr std::int64_t SecondsMs(int seconds) { return std::int64_t{seconds} * 1000; }
inline std::string RandomCall(int range) { return "Random(" + std::to_string(range) + ")"; }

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
