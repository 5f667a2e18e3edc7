#include "platform/webkit/BrowserPeer.h"

#include <memory>
#include <utility>

#include "platform/webkit/WebKitEngine.h"

namespace platform {

namespace {

Gtk::Widget& GiveEngine(TWebBrowser_V1& browser, SandboxTrial* trial) {
  auto engine = trial != nullptr ? std::make_unique<WebKitEngine>(browser, *trial)
                                 : std::make_unique<WebKitEngine>(browser);
  Gtk::Widget& widget = engine->Widget();
  browser.SetEngine(std::move(engine));
  return widget;
}

}  // namespace

BrowserPeer::BrowserPeer(ControlArea& area, TWebBrowser_V1& browser, SandboxTrial* trial)
    : area_(area), widget_(GiveEngine(browser, trial)) {
  widget_.set_name(browser.Name());
  area_.PaintWhiteBehind(browser.Name());  // the view draws nothing until its first page
  area_.Place(widget_, browser.Bounds());
}

std::unique_ptr<ControlPeer> NewBrowserPeer(ControlArea& area, TWebBrowser_V1& browser) {
  return std::make_unique<BrowserPeer>(area, browser);
}

std::function<std::unique_ptr<ControlPeer>(ControlArea&, TWebBrowser_V1&)> BrowserPeersAfter(
    SandboxTrial& trial) {
  return [&trial](ControlArea& area, TWebBrowser_V1& browser) {
    return std::make_unique<BrowserPeer>(area, browser, &trial);
  };
}

void BrowserPeer::VisibleChanged(bool visible) {
  if (visible) {
    widget_.show_all();
  } else {
    widget_.hide();
  }
}

}  // namespace platform
