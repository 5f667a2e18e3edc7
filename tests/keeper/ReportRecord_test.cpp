// The records the window's process sends its keeper: each kind comes back as it went, and
// a line that is no record is none.
#include "keeper/ReportRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using keeper::Decode;
using keeper::Encode;
using keeper::FatalError;
using keeper::Record;
using keeper::WindowClosed;

TEST(ReportRecord, EachKindComesBackAsItWent) {
  const std::vector<Record> records{
      platform::WalkReport{3, 9, false, {192, 114, 864, 520}},
      platform::WalkReport{1001, 1000, true, {-40, -2, 1, 2}},
      platform::WalkReport{-2147483647 - 1, 2147483647, false, {}},
      FatalError{"GLib: creating thread 'pool': Error creating thread: Resource temporarily unavailable"},
      FatalError{""},
      WindowClosed{0},
      WindowClosed{1},
  };
  for (const Record& record : records) {
    const std::string line = Encode(record);
    EXPECT_EQ(Decode(line), record) << line;
  }
}

TEST(ReportRecord, AStepIsOneLineOfWholeNumbers) {
  EXPECT_EQ(Encode(platform::WalkReport{4, 19, true, {10, 20, 700, 400}}), "step 4 19 1 10 20 700 400");
}

TEST(ReportRecord, AFatalMessageIsOneLineOfBoundedLength) {
  const std::string long_message = "a\nb\r" + std::string(3 * keeper::kLongestMessage, 'x');
  const auto decoded = Decode(Encode(FatalError{long_message}));
  ASSERT_TRUE(decoded.has_value());
  const std::string message = std::get<FatalError>(*decoded).Message;
  EXPECT_EQ(message.size(), keeper::kLongestMessage);
  EXPECT_EQ(message.substr(0, 5), "a b x");
}

TEST(ReportRecord, ALineThatIsNoRecordIsNone) {
  for (const char* line :
       {"", "step", "step ", "step 1 2 0 3 4 5", "step 1 2 0 3 4 5 6 7", "step 1 2 2 3 4 5 6",
        "step 1  2 0 3 4 5 6", "step 1 2 0 3 4 5 x", "step 1 2 0 3 4 5 6 ", "step 99999999999 2 0 3 4 5 6",
        "closed", "closed ", "closed 1 2", "closed x", "Step 1 2 0 3 4 5 6", "fatal", "hello"}) {
    EXPECT_FALSE(Decode(line).has_value()) << '"' << line << '"';
  }
}

}  // namespace
