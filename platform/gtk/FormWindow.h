#pragma once
// A form's top-level window: its caption and position, a client area of the form's client
// size holding the controls, and the window's close and resize fed back to the form.

#include <gtkmm/window.h>

#include <utility>

#include "platform/forms/Form.h"
#include "platform/gtk/ControlArea.h"
#include "platform/gtk/SessionEndWatch.h"

namespace platform {

class FormWindow : public FormPeer {
 public:
  explicit FormWindow(TForm& form);

  // Where the form's own controls go.
  [[nodiscard]] ControlArea& ClientArea() { return client_; }
  [[nodiscard]] Gtk::Window& Window() { return window_; }

  void BoundsChanged(const TRect& bounds) override;
  void TextChanged(const std::string& caption) override { window_.set_title(caption); }
  void ClientSizeChanged(int width, int height) override;
  void Closed() override;

 private:
  bool OnDeleteEvent();
  bool OnKeyPress(const GdkEventKey& event);

  TForm& form_;
  Gtk::Window window_;
  ControlArea client_;         // goes before the window, which it sits in
  std::pair<int, int> shown_;  // the client area's size on screen
  SessionEndWatch session_end_;
  // The last Tab press and the widget that had the focus when it came.
  guint32 tab_time_ = 0;
  const Gtk::Widget* tab_focus_ = nullptr;
};

}  // namespace platform
