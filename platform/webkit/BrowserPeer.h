#pragma once
// The browser control's place on screen: the engine's widget, at the control's bounds (the
// engine names its web views for screen readers as the control says).
// The engine, and with it the widget, belongs to the control and goes before this peer.

#include <gtkmm/widget.h>

#include <functional>
#include <memory>

#include "platform/forms/WebBrowser.h"
#include "platform/gtk/ControlArea.h"

namespace platform {

class SandboxTrial;

class BrowserPeer : public ControlPeer {
 public:
  // Gives `browser` a WebKit engine and puts its widget into `area`. The engine takes the
  // verdict of `trial`, or runs a trial of its own without one.
  BrowserPeer(ControlArea& area, TWebBrowser_V1& browser, SandboxTrial* trial = nullptr);

  void BoundsChanged(const TRect& bounds) override { area_.Place(widget_, bounds); }
  void VisibleChanged(bool visible) override;

 private:
  ControlArea& area_;
  Gtk::Widget& widget_;
};

// The peer the GTK toolkit gives the browser control.
std::unique_ptr<ControlPeer> NewBrowserPeer(ControlArea& area, TWebBrowser_V1& browser);

// Makes browser peers whose engines take the verdict of `trial`, which outlives them.
std::function<std::unique_ptr<ControlPeer>(ControlArea&, TWebBrowser_V1&)> BrowserPeersAfter(
    SandboxTrial& trial);

}  // namespace platform
