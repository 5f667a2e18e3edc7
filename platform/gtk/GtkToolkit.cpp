#include "platform/gtk/GtkToolkit.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <glibmm/main.h>
#include <gtkmm/settings.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Gauge.h"
#include "platform/forms/ScreenFit.h"
#include "platform/forms/TabOrder.h"
#include "platform/forms/WebBrowser.h"
#include "platform/gtk/ButtonPeer.h"
#include "platform/gtk/EditPeer.h"
#include "platform/gtk/FormWindow.h"
#include "platform/gtk/GaugePeer.h"
#include "platform/gtk/LabelPeer.h"
#include "platform/gtk/MemoPeer.h"
#include "platform/gtk/PanelPeer.h"
#include "platform/gtk/SessionEndWatch.h"
#include "platform/gtk/StatusBarPeer.h"

namespace platform {

namespace {

constexpr int kDesignDpi = 96;

// The peer for one control, and the area its own children go into when it has any.
struct NewPeer {
  std::unique_ptr<ControlPeer> peer;
  ControlArea* children = nullptr;
};

NewPeer PeerFor(TControl& control, ControlArea& area, const GtkToolkit::BrowserPeerFactory& browser_peer) {
  if (auto* panel = dynamic_cast<TPanel*>(&control)) {
    auto peer = std::make_unique<PanelPeer>(area, *panel);
    ControlArea* children = &peer->Children();
    return {std::move(peer), children};
  }
  if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    return {std::make_unique<EditPeer>(area, *edit)};
  }
  if (auto* label = dynamic_cast<TLabel*>(&control)) {
    return {std::make_unique<LabelPeer>(area, *label)};
  }
  if (auto* button = dynamic_cast<TButton*>(&control)) {
    return {std::make_unique<ButtonPeer>(area, *button)};
  }
  if (auto* memo = dynamic_cast<TMemo*>(&control)) {
    return {std::make_unique<MemoPeer>(area, *memo)};
  }
  if (auto* status_bar = dynamic_cast<TStatusBar*>(&control)) {
    return {std::make_unique<StatusBarPeer>(area, *status_bar)};
  }
  if (auto* gauge = dynamic_cast<TGauge*>(&control)) {
    return {std::make_unique<GaugePeer>(area, *gauge)};
  }
  if (auto* browser = dynamic_cast<TWebBrowser_V1*>(&control)) {
    return {browser_peer(area, *browser)};
  }
  return {};
}

FormWindow* WindowOf(TForm& form) { return dynamic_cast<FormWindow*>(form.Peer()); }

// The work area of the monitor the window's middle lies on, or nearest to.
TRect WorkAreaAround(const TRect& window) {
  const auto display = Gdk::Display::get_default();
  const auto monitor =
      display ? display->get_monitor_at_point(window.Left + window.Width / 2, window.Top + window.Height / 2)
              : Glib::RefPtr<Gdk::Monitor>();
  if (!monitor) {
    return {};
  }
  Gdk::Rectangle area;
  monitor->get_workarea(area);
  return {area.get_x(), area.get_y(), area.get_width(), area.get_height()};
}

// The scaled window, its frame included, moved and if need be shrunk onto its monitor.
// `frame` is what the frame adds to the client area, as designed.
void KeepOnMonitor(TForm& form, const TRect& frame) {
  const TRect outer{form.Left(), form.Top(), form.ClientWidth() + frame.Width,
                    form.ClientHeight() + frame.Height};
  const TRect fitted = FitWithin(outer, WorkAreaAround(outer));
  form.SetBounds(fitted.Left, fitted.Top, fitted.Width, fitted.Height);
  form.SetClientSize(fitted.Width - frame.Width, fitted.Height - frame.Height);
}

void SetTabOrders(const TForm& form, const std::map<const TControl*, ControlArea*>& areas) {
  for (const auto& [parent, area] : areas) {
    std::vector<std::string> names;
    for (const TControl* control : TabOrderWithin(form, parent)) {
      names.push_back(control->Name());
    }
    area->SetTabOrder(std::move(names));
  }
}

}  // namespace

int DesktopDpi() {
  const int dpi = Gtk::Settings::get_default()->property_gtk_xft_dpi().get_value();
  return dpi > 0 ? (dpi + 512) / 1024 : kDesignDpi;  // the setting is in 1/1024 dpi, -1 when unset
}

void GtkToolkit::Realize(TForm& form) {
  const TRect frame{0, 0, form.Width() - form.ClientWidth(), form.Height() - form.ClientHeight()};
  form.ScaleBy(DesktopDpi(), kDesignDpi);
  KeepOnMonitor(form, frame);

  auto window = std::make_unique<FormWindow>(form);
  std::map<const TControl*, ControlArea*> areas{{nullptr, &window->ClientArea()}};
  form.AttachPeer(std::move(window));
  // The browser first: its engine starts its page process, which gets ready while the
  // style sheet and the other controls are made.
  AttachPeers(form, areas,
              [](const TControl& control) { return dynamic_cast<const TWebBrowser_V1*>(&control); });
  style_ = std::make_unique<FormStyle>(form);
  AttachPeers(form, areas, [](const TControl& /*control*/) { return true; });
}

void GtkToolkit::AttachPeers(TForm& form, std::map<const TControl*, ControlArea*>& areas,
                             const std::function<bool(const TControl&)>& wanted) const {
  // A control's parent comes before it in creation order, so its area is known by then.
  for (TControl* control : form.Controls()) {
    const auto area = areas.find(control->Parent());
    if (control->Peer() != nullptr || !wanted(*control) || area == areas.end()) {
      continue;  // made already, not wanted now, or its parent has no widget to hold it
    }
    auto [peer, children] = PeerFor(*control, *area->second, browser_peer_);
    if (children != nullptr) {
      areas.emplace(control, children);
    }
    control->AttachPeer(std::move(peer));
  }
  SetTabOrders(form, areas);
}

void GtkToolkit::Show(TForm& form) {
  if (FormWindow* window = WindowOf(form); window != nullptr && !form.Closed()) {
    window->Window().show();
  }
}

void GtkToolkit::RunUntilClosed(TForm& form) {
  Show(form);
  while (!form.Closed()) {
    Glib::MainContext::get_default()->iteration(true);
  }
  IgnoreSessionEndFromNowOn();
}

}  // namespace platform
