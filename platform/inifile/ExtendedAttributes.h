#pragma once
// A file's extended attributes, its POSIX ACL among them (the attribute
// system.posix_acl_access holds it), read from one open file and given to another, so that a
// new copy of a file grants no one more than the file did.

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ExtendedAttribute {
  std::string name;
  std::string value;
  friend bool operator==(const ExtendedAttribute&, const ExtendedAttribute&) = default;
};

using ExtendedAttributes = std::vector<ExtendedAttribute>;

// Every attribute the file shows us: none where its file system keeps none, nothing when
// they cannot be read.
[[nodiscard]] std::optional<ExtendedAttributes> ExtendedAttributesOf(int fd);

// Makes the file carry these attributes and no others: each is set unless the file has it
// already with that value, and any other it has is removed (an ACL the file took from its
// folder's default ACL, for one). The attributes the kernel keeps for a file's contents
// (security.ima, security.evm) are left to it. False when one could not be set or removed,
// which a user may not do for many security.* and all trusted.* attributes.
[[nodiscard]] bool GiveExtendedAttributes(int fd, const ExtendedAttributes& attributes);

}  // namespace platform
