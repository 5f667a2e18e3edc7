#pragma once
// Extended attributes and POSIX ACLs set and read on a file with the system calls, so that no
// tool is needed. An ACL is the attribute system.posix_acl_access (of a folder also
// system.posix_acl_default), whose value the kernel takes in this form: a version word, then
// the entries sorted by tag and id, all little endian.

#include <sys/xattr.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace testing_support {

inline constexpr const char* kAccessAcl = "system.posix_acl_access";
inline constexpr const char* kDefaultAcl = "system.posix_acl_default";

enum class AclTag : std::uint16_t {
  Owner = 0x01,
  User = 0x02,
  OwningGroup = 0x04,
  Group = 0x08,
  Mask = 0x10,
  Other = 0x20
};

struct AclEntry {
  AclTag tag;
  std::uint16_t permissions;       // 4 read, 2 write, 1 execute
  std::uint32_t id = 0xFFFFFFFFU;  // a named user's or group's; none for the others
};

inline std::string AclValue(std::initializer_list<AclEntry> entries) {
  std::string value;
  const auto append = [&value](std::uint32_t number, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      value += static_cast<char>((number >> (8 * i)) & 0xFFU);
    }
  };
  append(2, 4);  // the format's version
  for (const AclEntry& entry : entries) {
    append(static_cast<std::uint16_t>(entry.tag), 2);
    append(entry.permissions, 2);
    append(entry.id, 4);
  }
  return value;
}

// False, with errno telling why (ENOTSUP where the file system takes no such attribute).
inline bool SetAttribute(const std::string& path, const char* name, const std::string& value) {
  return ::lsetxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// Nothing when the file has no such attribute.
inline std::optional<std::string> AttributeOf(const std::string& path, const char* name) {
  const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
  if (size < 0) {
    return std::nullopt;
  }
  std::string value(static_cast<std::size_t>(size), '\0');
  const ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
  if (got < 0) {
    return std::nullopt;
  }
  value.resize(static_cast<std::size_t>(got));
  return value;
}

}  // namespace testing_support
