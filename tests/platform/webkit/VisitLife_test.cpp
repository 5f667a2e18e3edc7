// The life of the visit in hand, without a display: what each event does in each state,
// and which events belong to a load the request replaced and are ignored.

#include "platform/webkit/VisitLife.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace webkit_tests {
namespace {

using platform::VisitLife;
using State = VisitLife::State;
using Event = VisitLife::Event;

struct Case {
  const char* name;
  std::vector<Event> before;  // from nothing sent, to the state the case is about
  Event event;
  std::optional<State> after;  // nothing: ignored, the state stays
};

void PrintTo(const Case& tested, std::ostream* out) { *out << tested.name; }

const std::vector<Case> kCases = {
    {"a request sent is on its way", {}, Event::Sent, State::Sent},
    {"a new request replaces one whose page loaded",
     {Event::Sent, Event::Started, Event::Finished},
     Event::Sent,
     State::Sent},
    {"the page process takes the load", {Event::Sent}, Event::Started, State::Started},
    {"a request not taken in time is held", {Event::Sent}, Event::Unanswered, State::Held},
    {"a held request taken after all goes on",
     {Event::Sent, Event::Unanswered},
     Event::Started,
     State::Started},
    {"a load that has begun is not held", {Event::Sent, Event::Started}, Event::Unanswered, std::nullopt},
    {"the end while the request is on its way is of the load it replaced",
     {Event::Sent},
     Event::Finished,
     std::nullopt},
    {"a failure while the request is on its way is of the load it replaced",
     {Event::Sent},
     Event::Failed,
     std::nullopt},
    {"the page comes", {Event::Sent, Event::Started}, Event::Committed, State::Committed},
    {"the page loads whole", {Event::Sent, Event::Started, Event::Committed}, Event::Finished, State::Loaded},
    {"a page without data, the empty one, loads whole too",
     {Event::Sent, Event::Started},
     Event::Finished,
     State::Loaded},
    {"a load lost before its page is to be sent again",
     {Event::Sent, Event::Started},
     Event::Lost,
     State::Asked},
    {"a load lost after its page came is to be sent again",
     {Event::Sent, Event::Started, Event::Committed},
     Event::Lost,
     State::Asked},
    {"a held request lost is to be sent again", {Event::Sent, Event::Unanswered}, Event::Lost, State::Asked},
    {"a page that loaded whole is never sent again",
     {Event::Sent, Event::Started, Event::Finished},
     Event::Lost,
     std::nullopt},
    {"nothing is lost before anything was sent", {}, Event::Lost, std::nullopt},
    {"a request to be sent again is not yet on its way",
     {Event::Sent, Event::Lost},
     Event::Started,
     std::nullopt},
    {"a request to be sent again goes out again", {Event::Sent, Event::Lost}, Event::Sent, State::Sent},
    {"a failure told ends the load", {Event::Sent, Event::Started}, Event::Failed, State::Failed},
    {"the failure page of the program's loads in its place",
     {Event::Sent, Event::Started, Event::Failed},
     Event::Started,
     State::Started},
    {"a page's own navigation after it loaded is the visit going on",
     {Event::Sent, Event::Started, Event::Finished},
     Event::Started,
     State::Started},
    {"a request whose process ended is given up", {Event::Sent}, Event::GivenUp, State::Failed},
    {"a request to be sent again whose launch is refused is given up",
     {Event::Sent, Event::Lost},
     Event::GivenUp,
     State::Failed},
    {"a page that loaded whole is not given up when its process ends later",
     {Event::Sent, Event::Started, Event::Finished},
     Event::GivenUp,
     std::nullopt},
    {"a refused launch ends whatever was in hand",
     {Event::Sent, Event::Started, Event::Finished},
     Event::Refused,
     State::Failed},
    {"another view taking the visits leaves nothing of the request in hand",
     {Event::Sent, Event::Started},
     Event::Left,
     State::None},
    {"after another view took the visits, the view left's events are nobody's",
     {Event::Sent, Event::Left},
     Event::Finished,
     std::nullopt},
};

class VisitLifeTest : public testing::TestWithParam<Case> {};

TEST_P(VisitLifeTest, TakesOrIgnoresTheEvent) {
  VisitLife life;
  for (const auto event : GetParam().before) {
    ASSERT_TRUE(life.On(event)) << "the way to the state: " << static_cast<int>(event);
  }
  const auto was = life.Now();

  const bool taken = life.On(GetParam().event);

  EXPECT_EQ(taken, GetParam().after.has_value());
  EXPECT_EQ(life.Now(), GetParam().after.value_or(was));
}

INSTANTIATE_TEST_SUITE_P(Events, VisitLifeTest, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      c = '_';
    }
  }
  return name;
});

}  // namespace
}  // namespace webkit_tests
