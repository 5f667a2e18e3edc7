#include "platform/webkit/WebKitEngine.h"

#include "platform/webkit/LocalPages.h"
#include "platform/webkit/NoSandboxPage.h"
#include "platform/webkit/WebKitViews.h"

namespace platform {

WebKitEngine::WebKitEngine(TWebBrowser_V1& control)
    : views_(std::make_unique<WebKitViews>(control, SandboxTrial().Verdict())) {}

WebKitEngine::WebKitEngine(TWebBrowser_V1& control, SandboxTrial& trial)
    : views_(std::make_unique<WebKitViews>(control, trial.Verdict())) {}

WebKitEngine::~WebKitEngine() = default;

// Whatever the link holds, something is shown and the walk goes on: no text is refused.
std::optional<std::string> WebKitEngine::Navigate(const std::string& url) {
  if (const auto& why = views_->SandboxProblem()) {
    ShowWithoutSandbox(url, *why);
  } else {
    views_->Visit(AddressToShow(url));
  }
  return std::nullopt;
}

// No page process may start without its sandbox, and WebKit ends the program when one
// cannot: the browser area says so instead.
void WebKitEngine::ShowWithoutSandbox(const std::string& link, const std::string& why) {
  if (!no_sandbox_page_) {
    no_sandbox_page_ = std::make_unique<NoSandboxPage>(views_->Box(), SandboxProblem(why));
  }
  no_sandbox_page_->Show(link);
}

Gtk::Widget& WebKitEngine::Widget() { return views_->Box(); }

}  // namespace platform
