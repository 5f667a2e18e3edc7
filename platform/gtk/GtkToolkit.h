#pragma once
// The toolkit of the program: each control gets a GTK widget at its exact place, the
// browser the peer its engine gives it, and the form a top-level window styled with its font.

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "platform/forms/Form.h"
#include "platform/forms/Toolkit.h"
#include "platform/forms/WebBrowser.h"
#include "platform/gtk/ControlArea.h"
#include "platform/gtk/FormStyle.h"

namespace platform {

class GtkToolkit : public Toolkit {
 public:
  // Makes the browser control's peer; the browser engine lives in a room of its own.
  using BrowserPeerFactory = std::function<std::unique_ptr<ControlPeer>(ControlArea&, TWebBrowser_V1&)>;

  explicit GtkToolkit(BrowserPeerFactory browser_peer) : browser_peer_(std::move(browser_peer)) {}

  // Scales the form to the desktop's text scaling and keeps it on its monitor, then gives
  // it and its controls their widgets, which Tab goes through in the controls' tab order.
  void Realize(TForm& form) override;

  // Shows the form's window; it first appears in its normal state.
  static void Show(TForm& form);
  // Shows the form's window and runs the main loop until the form has closed; from then
  // on the session's end signals no longer end the program.
  static void RunUntilClosed(TForm& form);

 private:
  // Gives the controls `wanted` picks, and that have none yet, their widgets.
  void AttachPeers(TForm& form, std::map<const TControl*, ControlArea*>& areas,
                   const std::function<bool(const TControl&)>& wanted) const;

  BrowserPeerFactory browser_peer_;
  std::unique_ptr<FormStyle> style_;
};

// The desktop's text resolution in dots per inch: 96 unless it is set otherwise.
[[nodiscard]] int DesktopDpi();

}  // namespace platform
