// Reading a link as a browser's address bar does, and telling apart text that cannot be
// a web address at all.

#include "platform/webkit/WebAddress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace webkit_tests {
namespace {

using platform::WhyNotAWebAddress;
using platform::WithDefaultScheme;

// A link as it might be typed or read from a list, and the exact text WithDefaultScheme must make
// of it.
struct Reading {
  const char* link;
  const char* address;
};

class WithDefaultSchemeTest : public testing::TestWithParam<Reading> {};

TEST_P(WithDefaultSchemeTest, ReadsTheLinkAsAnAddressBarDoes) {
  EXPECT_EQ(WithDefaultScheme(GetParam().link), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Links, WithDefaultSchemeTest,
    testing::Values(Reading{"http://www.example.com/", "http://www.example.com/"},
                    Reading{"HTTPS://example.com", "HTTPS://example.com"},
                    Reading{"www.example.com", "http://www.example.com"},
                    Reading{"example.com/a?b=c#d", "http://example.com/a?b=c#d"},
                    Reading{"localhost:8080/x", "http://localhost:8080/x"},  // a port, not a scheme
                    Reading{"127.0.0.1:8000", "http://127.0.0.1:8000"},
                    Reading{"  www.example.com \r\n", "http://www.example.com"},
                    Reading{"about:blank", "about:blank"},
                    Reading{"data:text/html,witaj", "data:text/html,witaj"},
                    Reading{"file:///tmp/strona.html", "file:///tmp/strona.html"},
                    Reading{"żółw.pl/ścieżka", "http://żółw.pl/ścieżka"},
                    Reading{"www.example.com/\xFF\xFE", "http://www.example.com/\uFFFD\uFFFD"},
                    Reading{" \t ", ""}));

// An empty optional means there is no objection. The space, the U+FFFD and the malformed escape
// "%zz" are accepted because they stand in the path; the refusals below have the first two in the
// host.
TEST(WhyNotAWebAddressTest, AcceptsWhatABrowserWouldLoad) {
  for (const char* address : {"http://www.example.com/", "http://example.com/a b", "http://żółw.pl/ścieżka",
                              "http://example.com/\xEF\xBF\xBD", "http://example.com/%zz", "about:blank",
                              "http://127.0.0.1:8000/x?y=1#z"}) {
    EXPECT_EQ(WhyNotAWebAddress(address), std::nullopt) << address;
  }
}

// Each reason is only a fragment of the expected message, so the wording around it may change. For
// the port the fragment is the number itself: 99999 is above 65535, the highest a port can be, and
// the message must quote it.
TEST(WhyNotAWebAddressTest, NamesWhatIsWrongWithTextThatCannotBeOne) {
  const std::vector<std::pair<const char*, const char*>> refusals{
      {"", "pusty"},
      {"http://", "brak nazwy serwera"},
      {"https:///path", "brak nazwy serwera"},
      {"http://exa mple.com/", "odstęp"},
      {"http://[::1", "IPv6"},
      {"http://example.com:99999/", "99999"},
      {"http://\xEF\xBF\xBD.pl/", "hostname"},  // a byte that did not convert, in the host
  };
  for (const auto& [address, reason] : refusals) {
    const auto why = WhyNotAWebAddress(address);
    // Has to be an ASSERT, since the next line dereferences the optional. It also ends the test at
    // the first address wrongly accepted, leaving the later ones untried.
    ASSERT_TRUE(why) << "accepted " << address;
    EXPECT_THAT(*why, testing::HasSubstr(reason)) << address;
  }
}

}  // namespace
}  // namespace webkit_tests
