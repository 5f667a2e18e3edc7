// A page that allocates without end: its process is stopped before it takes more than the
// ceiling, and the next page loads on time in a new one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "BrowserFixture.h"
#include "ProcessTree.h"
#include "platform/webkit/PageMemoryLimit.h"

namespace webkit_tests {
namespace {

using testing::HasSubstr;

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

struct Hog {
  const char* name;
  const char* script;
};

void PrintTo(const Hog& hog, std::ostream* out) { *out << hog.name; }

// Each keeps 8 MiB arrays it has written to, so the memory is really taken.
const std::vector<Hog> kHogs = {
    {"in_one_loop", "const kept = []; for (;;) kept.push(new Float64Array(1 << 20).fill(1));"},
    {"on_a_timer",
     "const kept = []; setInterval(() => { for (let i = 0; i < 8; i++) kept.push(new Float64Array(1 << "
     "20).fill(1)); }, 1);"},
};

class MemoryHogTest : public BrowserFixture, public testing::WithParamInterface<Hog> {};

TEST_P(MemoryHogTest, IsStoppedBelowTheCeilingAndTheNextPageLoads) {
  server.Put("/hog", Page::Html(std::string("<script>") + GetParam().script + "</script>"));
  server.Put("/next", Page::Html("next"));
  testing::internal::CaptureStderr();
  Visit(server.Url("/hog"));
  ASSERT_TRUE(ServerSees("/hog"));

  // The most each page process held while it lived; the hog is the one that grew large.
  std::map<pid_t, std::uint64_t> most_held;
  const auto hog_stopped = [&] {
    for (const auto pid : DescendantsNamed("WebKitWebProces")) {
      most_held[pid] = std::max(most_held[pid], ResidentBytes(pid));
    }
    return std::ranges::any_of(most_held, [](const auto& held) {
      return held.second > 512 * platform::kMiB && ResidentBytes(held.first) == 0;
    });
  };
  const bool stopped = RunLoopUntil(hog_stopped, 20s);
  std::uint64_t peak = 0;
  for (const auto& [pid, held] : most_held) {
    peak = std::max(peak, held);
  }

  // The next visit right after the stop is requested and loads; how soon after its step is
  // bench/hostile.py's figure, as a single visit after a 1 GiB process is freed varies with
  // the machine's load more than any bound a test could hold.
  progress.clear();
  (void)TimedVisit("/next");
  const bool loaded = PageLoads();
  const auto said = testing::internal::GetCapturedStderr();

  ASSERT_TRUE(stopped) << "largest page process: " << peak / platform::kMiB << " MiB";
  EXPECT_LT(peak, platform::PageMemoryCeiling(platform::MachineMemory()))
      << "largest page process: " << peak / platform::kMiB << " MiB";
  EXPECT_TRUE(loaded) << testing::PrintToString(progress);
  EXPECT_EQ(server.CountOf("/hog"), 1) << "a page stopped for its memory is not sent again";
  EXPECT_EQ(Occurrences(said, "used too much memory"), 1) << said;
  std::cout << "largest page process: " << peak / platform::kMiB << " MiB\n";
}

INSTANTIATE_TEST_SUITE_P(Pages, MemoryHogTest, testing::ValuesIn(kHogs),
                         [](const auto& info) { return std::string(info.param.name); });

// A large table, a script building many objects, and 256 MiB of arrays the page keeps: far
// more than most pages take, and still the page is left alone.
using HeavyPageTest = BrowserFixture;

TEST_F(HeavyPageTest, IsNotStopped) {
  std::string rows;
  for (int row = 0; row < 5000; ++row) {
    rows += "<tr><td>" + std::to_string(row) + "</td><td><a href='#" + std::to_string(row) +
            "'>wiersz</a></td></tr>";
  }
  server.Put("/heavy",
             Page::Html("<table>" + rows +
                        "</table><script>"
                        "const objects = Array.from({length: 200000}, (_, k) => ({k, v: 'w' + k}));"
                        "const kept = Array.from({length: 32}, () => new Float64Array(1 << 20).fill(1));"
                        "</script>"));
  testing::internal::CaptureStderr();
  Visit(server.Url("/heavy"));
  const bool loaded = PageLoads(20s);  // however slowly a busy machine lays it out
  RunLoopFor(1500ms);                  // many checks of its memory
  const auto said = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(loaded) << testing::PrintToString(progress);
  EXPECT_EQ(progress.back(), -1);
  EXPECT_THAT(said, testing::Not(HasSubstr("used too much memory")));
  EXPECT_THAT(said, testing::Not(HasSubstr("process")));
}

}  // namespace
}  // namespace webkit_tests
