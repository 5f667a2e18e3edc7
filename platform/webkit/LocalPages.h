#pragma once
// The pages the program itself shows in the browser area where a link gives nothing to
// load: text that is no web address, an address on a port the browser refuses, an address
// that gave no page, and every link when pages cannot be shown at all. They are built
// here, from the link's text, and load nothing from the network.

#include <string>

namespace platform {

// What the view loads for `link`: the web address it names, as a browser's address bar
// reads it and with what a browser escapes escaped; an empty page for an empty or blank
// link; for text that is no web address, and for an address on a port the browser never
// opens, a data: page of ours naming it and saying why.
[[nodiscard]] std::string AddressToShow(const std::string& link);

// The page shown for `link` when its load failed: `headline` and `explanation` say in
// Polish what went wrong, the engine's own `technical` message stands below them.
[[nodiscard]] std::string LoadFailedPage(const std::string& link, const std::string& headline,
                                         const std::string& explanation, const std::string& technical);

// Pango markup saying that `link` cannot be shown because the web-process sandbox cannot
// start (`why`), and what the user can do about it.
[[nodiscard]] std::string NoSandboxNotice(const std::string& link, const std::string& why);

}  // namespace platform
