#pragma once
// The pages the program itself shows in the browser area where a link gives nothing to
// load: text that is no web address, and every link when pages cannot be shown at all.
// They are built here, from the link's text, and load nothing from the network.

#include <string>

namespace platform {

// An HTML page saying that `link` is no web address and why; the walk goes on.
[[nodiscard]] std::string NotAnAddressPage(const std::string& link, const std::string& why);

// `html` as a data: address, so the view loads it as any other address.
[[nodiscard]] std::string AsDataAddress(const std::string& html);

// Pango markup saying that `link` cannot be shown because the web-process sandbox cannot
// start (`why`), and what the user can do about it.
[[nodiscard]] std::string NoSandboxNotice(const std::string& link, const std::string& why);

}  // namespace platform
