#pragma once
// TForm: a top-level window. It keeps its child controls in creation order, places the
// aligned ones within its client area, and owns the close path: Close runs the close
// handler and closes the window unless the handler raised an error or refused. The
// session's end (the desktop logs out, the terminal goes, the display is lost) is an event
// of its own, which shows no box and always ends the window.

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/Controls.h"

namespace platform {

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// What the toolkit's window hears from its form.
class FormPeer : public ControlPeer {
 public:
  virtual void ClientSizeChanged(int /*width*/, int /*height*/) {}
  virtual void Closed() {}
};

class TForm : public TCaptionControl {
 public:
  TForm(TApplication& application, std::string name);

  [[nodiscard]] TApplication& Application() const { return application_; }

  // The controls of this window in creation order, whichever their parent.
  void AddControl(TControl& control) { controls_.push_back(&control); }
  [[nodiscard]] const std::vector<TControl*>& Controls() const { return controls_; }

  [[nodiscard]] int ClientWidth() const { return client_width_; }
  [[nodiscard]] int ClientHeight() const { return client_height_; }
  // Resizes the client area and places the aligned controls again.
  void SetClientSize(int width, int height);

  // Multiplies every size and position by numerator / denominator (desktop scaling).
  void ScaleBy(int numerator, int denominator);
  // The resolution the form is laid out for: 96, the designed one, until it is scaled.
  [[nodiscard]] int PixelsPerInch() const { return pixels_per_inch_; }

  // The close path: runs the close handler through the error box path; an error or the
  // action caNone keeps the window open, anything else closes it.
  void Close();
  // The close path once: an error reaches the error box, and the window closes whatever
  // the handler did.
  void CloseForGood();
  [[nodiscard]] bool Closed() const { return closed_; }

  // The session manager asks before it ends the session: the session-end handler runs, and
  // the window stays, for the end may still be called off.
  void QueryEndSession();
  // The session ends: the session-end handler runs and the window closes. Neither shows a
  // box: an error the handler raises goes to standard error.
  void EndSession();

  // What the program ends with: 0, or 1 once a handler of the window's end failed.
  [[nodiscard]] int ExitCode() const { return exit_code_; }

  // Wraps an event handler so an error it raises reaches the error box.
  [[nodiscard]] std::function<void()> Bind(std::function<void()> handler) const;

  std::string FontName = "MS Sans Serif";
  int FontHeight = -11;  // pixels at 96 dpi, 8 points

 protected:
  // After the aligned controls have been placed for a new client size.
  virtual void DoResize() {}
  virtual void DoClose(TCloseAction& /*action*/) {}
  virtual void DoEndSession() {}

 private:
  void Realign();
  void MarkClosed();
  [[nodiscard]] FormPeer* GetFormPeer() const { return dynamic_cast<FormPeer*>(Peer()); }

  TApplication& application_;
  std::vector<TControl*> controls_;
  int client_width_ = 0;
  int client_height_ = 0;
  int pixels_per_inch_ = 96;
  bool closed_ = false;
  int exit_code_ = 0;
};

}  // namespace platform
