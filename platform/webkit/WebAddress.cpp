#include "platform/webkit/WebAddress.h"

#include <glib.h>

#include <algorithm>
#include <array>

namespace platform {

namespace {

// Schemes whose addresses carry no "//" after the colon.
constexpr std::array kOpaqueSchemes{"about", "data", "javascript", "mailto", "blob"};
constexpr std::string_view kBlanks = " \t\r\n\f\v";

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// "host:8080/x" peeks as the scheme "host", so a scheme counts only when "//" follows it
// or it is one of the schemes that never has one.
bool HasScheme(std::string_view link) {
  const std::string text(link);
  g_autofree char* scheme = g_uri_parse_scheme(text.c_str());
  if (!scheme) {
    return false;
  }
  const std::string_view name(scheme);
  if (link.substr(name.size() + 1).starts_with("//")) {
    return true;
  }
  return std::ranges::any_of(kOpaqueSchemes, [&](std::string_view opaque) {
    return g_ascii_strcasecmp(name.data(), opaque.data()) == 0;
  });
}

bool NeedsHost(const char* scheme) {
  return g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0;
}

}  // namespace

std::string ValidText(std::string_view text) {
  g_autofree char* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  return valid;
}

std::string WithDefaultScheme(std::string_view link) {
  const auto valid = ValidText(link);
  const auto text = Trimmed(valid);
  if (text.empty() || HasScheme(text)) {
    return std::string(text);
  }
  return "http://" + std::string(text);
}

std::string Escaped(const std::string& address) {
  // What delimits the parts of an address stays, and so do escapes already made.
  g_autofree char* escaped = g_uri_escape_string(address.c_str(), "!#$&'()*+,/:;=?@[]%", FALSE);
  return escaped;
}

std::optional<std::string> WhyNotAWebAddress(const std::string& address) {
  if (address.empty()) {
    return "adres jest pusty";
  }
  g_autoptr(GError) error = nullptr;
  g_autoptr(GUri) uri = g_uri_parse(address.c_str(), G_URI_FLAGS_PARSE_RELAXED, &error);
  if (!uri) {
    return error->message;
  }
  const std::string_view host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  if (host.empty() && NeedsHost(g_uri_get_scheme(uri))) {
    return "w adresie brak nazwy serwera";
  }
  if (host.find_first_of(kBlanks) != std::string_view::npos) {
    return "nazwa serwera zawiera odstęp";
  }
  return std::nullopt;
}

}  // namespace platform
