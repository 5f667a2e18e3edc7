// Which addresses name a port the browser never opens for a page.

#include "platform/webkit/RefusedPorts.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace webkit_tests {
namespace {

using platform::RefusedPort;

struct Port {
  const char* address;
  std::optional<int> refused;
};

TEST(RefusedPortTest, NamesThePortsOfOtherServicesAndPortZeroInWebAddressesOnly) {
  const std::vector<Port> ports{
      {"http://127.0.0.1:9/", 9},
      {"http://127.0.0.1:25", 25},
      {"HTTPS://poczta.example:465/skrzynka", 465},
      {"http://example.com:0/", 0},
      {"http://example.com:1/", 1},
      {"http://example.com:10080/", 10080},  // the last of the list
      {"http://user:secret@example.com:6667/?q=1", 6667},
      // Ports a page may use, and no port at all.
      {"http://example.com/", std::nullopt},
      {"http://example.com:80/", std::nullopt},
      {"https://example.com:443/", std::nullopt},
      {"http://127.0.0.1:8080/", std::nullopt},
      {"http://example.com:24/", std::nullopt},
      {"http://example.com:10081/", std::nullopt},
      {"http://example.com:65535/", std::nullopt},
      // Not a web page's address, or no address at all.
      {"ftp://example.com:21/", std::nullopt},
      {"about:blank", std::nullopt},
      {"data:text/html,:25", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [address, refused] : ports) {
    EXPECT_EQ(RefusedPort(address), refused) << address;
  }
}

}  // namespace
}  // namespace webkit_tests
