#include "platform/inifile/ExtendedAttributes.h"

#include <sys/xattr.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <string_view>

namespace platform {

namespace {

constexpr int kSizeRaces = 8;  // an attribute that keeps growing between the two calls is an error

// The whole of what a call that fills a buffer gives, asked for its size first; ask(nullptr, 0)
// gives the size. Nothing on an error, errno telling which.
std::optional<std::string> Filled(const std::function<ssize_t(char*, std::size_t)>& ask) {
  for (int round = 0; round < kSizeRaces; ++round) {
    const ssize_t size = ask(nullptr, 0);
    if (size < 0) {
      return std::nullopt;
    }
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const ssize_t got = size == 0 ? 0 : ask(buffer.data(), buffer.size());
    if (got >= 0) {
      buffer.resize(static_cast<std::size_t>(got));
      return buffer;
    }
    if (errno != ERANGE) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The NUL-ended names of a list as flistxattr gives it.
std::vector<std::string> Names(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find('\0'), list.size());
    if (end > 0) {
      names.emplace_back(list.substr(0, end));
    }
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return names;
}

bool KeptByTheKernel(std::string_view name) {
  constexpr std::array<std::string_view, 2> kKept = {"security.ima", "security.evm"};
  return std::ranges::find(kKept, name) != kKept.end();
}

const ExtendedAttribute* Find(const ExtendedAttributes& attributes, std::string_view name) {
  const auto found = std::ranges::find(attributes, name, &ExtendedAttribute::name);
  return found == attributes.end() ? nullptr : &*found;
}

}  // namespace

std::optional<ExtendedAttributes> ExtendedAttributesOf(int fd) {
  const auto list = Filled([fd](char* buffer, std::size_t size) { return ::flistxattr(fd, buffer, size); });
  if (!list) {
    return errno == ENOTSUP ? std::optional(ExtendedAttributes{}) : std::nullopt;
  }
  ExtendedAttributes attributes;
  for (std::string& name : Names(*list)) {
    const auto value = Filled(
        [fd, &name](char* buffer, std::size_t size) { return ::fgetxattr(fd, name.c_str(), buffer, size); });
    if (value) {
      attributes.push_back({std::move(name), *value});
    } else if (errno != ENODATA) {  // one removed since the list was read is no longer there to keep
      return std::nullopt;
    }
  }
  return attributes;
}

bool GiveExtendedAttributes(int fd, const ExtendedAttributes& attributes) {
  const auto present = ExtendedAttributesOf(fd);
  if (!present) {
    return false;
  }
  const auto removed = [&](const ExtendedAttribute& extra) {
    return KeptByTheKernel(extra.name) || Find(attributes, extra.name) != nullptr ||
           ::fremovexattr(fd, extra.name.c_str()) == 0;
  };
  const auto given = [&](const ExtendedAttribute& wanted) {
    const ExtendedAttribute* has = Find(*present, wanted.name);
    return KeptByTheKernel(wanted.name) || (has != nullptr && has->value == wanted.value) ||
           ::fsetxattr(fd, wanted.name.c_str(), wanted.value.data(), wanted.value.size(), 0) == 0;
  };
  return std::ranges::all_of(*present, removed) && std::ranges::all_of(attributes, given);
}

}  // namespace platform
