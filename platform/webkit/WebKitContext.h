#pragma once
// The WebKit web context the browser's views share: site data and cookies kept between
// runs in the user's data folders, no page cache, page processes in the sandbox, and
// every download refused.

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "platform/gtk/GObjectPtr.h"

namespace platform {

struct WebKitFolders {
  std::string data;   // cookies, local storage and the like
  std::string cache;  // what WebKit keeps that may be thrown away
};

// The program's folders under the user's standard data and cache folders.
[[nodiscard]] WebKitFolders UserWebKitFolders();

class WebKitContext {
 public:
  // `sandbox_problem`: the verdict of the sandbox's trial.
  explicit WebKitContext(std::optional<std::string> sandbox_problem);

  [[nodiscard]] WebKitWebContext* Get() const { return context_.get(); }

  // Why the sandbox cannot start, when the trial at creation failed. WebKit would end the
  // program at the first page, so no page is to be loaded.
  [[nodiscard]] const std::optional<std::string>& SandboxProblem() const { return sandbox_problem_; }

 private:
  GObjectPtr<WebKitWebContext> context_;
  std::optional<std::string> sandbox_problem_;
};

}  // namespace platform
