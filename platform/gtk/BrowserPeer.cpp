/*
 * Creates the WebKit engine for a browser control, gives the control ownership of it and places
 * the engine's widget in the area.
 */
#include "platform/gtk/BrowserPeer.h"

#include <memory>
#include <utility>

#include "platform/gtk/WebKitEngine.h"

namespace platform {

namespace {

Gtk::Widget& GiveEngine(TWebBrowser_V1& browser) {
  auto engine = std::make_unique<WebKitEngine>(browser);
  // Fetched before the move, which leaves `engine` null.
  Gtk::Widget& widget = engine->Widget();
  browser.SetEngine(std::move(engine));
  return widget;
}

}  // namespace

BrowserPeer::BrowserPeer(ControlArea& area, TWebBrowser_V1& browser)
    : area_(area), widget_(GiveEngine(browser)) {
  // ControlArea finds its children by this name, for the tab order and for the white background.
  widget_.set_name(browser.Name());
  area_.Place(widget_, browser.Bounds());
}

void BrowserPeer::VisibleChanged(bool visible) {
  if (visible) {
    widget_.show_all();
  } else {
    widget_.hide();
  }
}

}  // namespace platform
