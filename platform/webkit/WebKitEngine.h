#pragma once
// The browser engine behind TWebBrowser_V1 in the program: a WebKitGTK web view. It loads
// each address as a first visit would, refuses no text, reports load progress to the
// control, and answers whatever a page asks for (dialogs, pop-ups, downloads, permissions)
// at once so the walk never waits for a person.

#include <gtkmm/widget.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/forms/WebBrowser.h"

namespace platform {

class NoSandboxPage;
class SandboxTrial;
class WebKitViews;

class WebKitEngine : public BrowserEngine {
 public:
  // Runs a trial of the sandbox of its own first.
  explicit WebKitEngine(TWebBrowser_V1& control);
  // Takes the verdict of a trial of the sandbox started earlier.
  WebKitEngine(TWebBrowser_V1& control, SandboxTrial& trial);
  ~WebKitEngine() override;
  WebKitEngine(const WebKitEngine&) = delete;
  WebKitEngine& operator=(const WebKitEngine&) = delete;

  std::optional<std::string> Navigate(const std::string& url) override;

  // The widget showing the page; the window places it where the browser control sits.
  Gtk::Widget& Widget();

 private:
  void ShowWithoutSandbox(const std::string& link, const std::string& why);

  std::unique_ptr<WebKitViews> views_;
  std::unique_ptr<NoSandboxPage> no_sandbox_page_;  // once a visit found no sandbox
};

}  // namespace platform
