#include "platform/webkit/BrowserPeer.h"

#include <memory>
#include <utility>

#include "platform/webkit/WebKitEngine.h"

namespace platform {

namespace {

Gtk::Widget& GiveEngine(TWebBrowser_V1& browser) {
  auto engine = std::make_unique<WebKitEngine>(browser);
  Gtk::Widget& widget = engine->Widget();
  browser.SetEngine(std::move(engine));
  return widget;
}

}  // namespace

BrowserPeer::BrowserPeer(ControlArea& area, TWebBrowser_V1& browser)
    : area_(area), widget_(GiveEngine(browser)) {
  widget_.set_name(browser.Name());
  area_.PaintWhiteBehind(browser.Name());  // the view draws nothing until its first page
  area_.Place(widget_, browser.Bounds());
}

std::unique_ptr<ControlPeer> NewBrowserPeer(ControlArea& area, TWebBrowser_V1& browser) {
  return std::make_unique<BrowserPeer>(area, browser);
}

void BrowserPeer::VisibleChanged(bool visible) {
  if (visible) {
    widget_.show_all();
  } else {
    widget_.hide();
  }
}

}  // namespace platform
