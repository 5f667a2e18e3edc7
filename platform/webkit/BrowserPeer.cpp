#include "platform/webkit/BrowserPeer.h"

#include <atkmm/object.h>
#include <gtkmm/container.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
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

// Each of the web views taking turns in the engine's widget, and nothing else there (a
// notice in place of the pages reads as its own text).
void NameTheViewsIn(Gtk::Container& engine_widget, const std::string& name) {
  for (Gtk::Widget* child : engine_widget.get_children()) {
    if (WEBKIT_IS_WEB_VIEW(child->gobj())) {
      child->get_accessible()->set_name(name);
    }
  }
}

// A view comes into the engine's widget when it first shows a page, packed into it without
// a signal of its own; the widget then lays it out, before it is drawn.
void NameTheViews(Gtk::Widget& engine_widget, const std::string& name) {
  auto* container = dynamic_cast<Gtk::Container*>(&engine_widget);
  if (name.empty() || container == nullptr) {
    return;
  }
  NameTheViewsIn(*container, name);
  container->signal_size_allocate().connect(
      [container, name](const Gtk::Allocation& /*allocation*/) { NameTheViewsIn(*container, name); });
}

}  // namespace

BrowserPeer::BrowserPeer(ControlArea& area, TWebBrowser_V1& browser, SandboxTrial* trial)
    : area_(area), widget_(GiveEngine(browser, trial)) {
  widget_.set_name(browser.Name());
  area_.PaintWhiteBehind(browser.Name());  // the view draws nothing until its first page
  area_.Place(widget_, browser.Bounds());
  NameTheViews(widget_, browser.AccessibleName());  // for screen readers, where the focus lands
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
