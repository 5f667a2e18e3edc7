/*
 * Tells whether an address names a port that will be refused, by parsing it and looking its port
 * up in a fixed table. An address that does not parse, or is neither http nor https, gives
 * nothing, as does one whose port is not in the table.
 */
#include "platform/webkit/RefusedPorts.h"

#include <glib.h>

#include <algorithm>
#include <array>

namespace platform {

namespace {

// The Fetch standard's "bad ports", the list WebKit 2.50.6 refuses, in order.
constexpr std::array<int, 82> kBadPorts{
    1,    7,    9,    11,   13,   15,   17,   19,   20,   21,   22,   23,   25,   37,   42,   43,   53,
    69,   77,   79,   87,   95,   101,  102,  103,  104,  109,  110,  111,  113,  115,  117,  119,  123,
    135,  137,  139,  143,  161,  179,  389,  427,  465,  512,  513,  514,  515,  526,  530,  531,  532,
    540,  548,  554,  556,  563,  587,  601,  636,  989,  990,  993,  995,  1719, 1720, 1723, 2049, 3659,
    4045, 4190, 5060, 5061, 6000, 6566, 6665, 6666, 6667, 6668, 6669, 6679, 6697, 10080};

bool IsWebScheme(const char* scheme) {
  return g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0;
}

}  // namespace

std::optional<int> RefusedPort(const std::string& address) {
  g_autoptr(GUri) uri = g_uri_parse(address.c_str(), G_URI_FLAGS_PARSE_RELAXED, nullptr);
  if (!uri || !IsWebScheme(g_uri_get_scheme(uri))) {
    return std::nullopt;
  }
  const int port = g_uri_get_port(uri);  // -1 when the address gives none
  if (port == 0 || std::ranges::binary_search(kBadPorts, port)) {
    return port;
  }
  return std::nullopt;
}

}  // namespace platform
