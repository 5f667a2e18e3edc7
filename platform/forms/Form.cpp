#include "platform/forms/Form.h"

#include <utility>

namespace platform {

TForm::TForm(TApplication& application, std::string name)
    : TCaptionControl(std::move(name)), application_(application) {}

void TForm::SetClientSize(int width, int height) {
  if (width == client_width_ && height == client_height_) {
    return;
  }
  client_width_ = width;
  client_height_ = height;
  Realign();
  DoResize();
  if (auto* peer = GetFormPeer()) {
    peer->ClientSizeChanged(width, height);
  }
}

// Aligned controls take their edge in the order top, bottom, left, right, each in
// creation order; the client-aligned control takes what is left.
void TForm::Realign() {
  // The space not yet taken, shrunk by each placed control. In a 400 by 300 client area, a top
  // panel 40 high and a bottom one 20 high leave the client-aligned control 400 by 240 at top 40.
  TRect rest{0, 0, client_width_, client_height_};
  auto place = [&](TAlign align, auto&& place_one) {
    for (TControl* control : controls_) {
      // Controls inside another control are skipped, since rest is measured in the form's own
      // client area.
      if (control->Parent() == nullptr && control->Align() == align) {
        place_one(*control);
      }
    }
  };
  place(TAlign::alTop, [&](TControl& c) {
    c.SetBounds(rest.Left, rest.Top, rest.Width, c.Height());
    rest.Top += c.Height();
    rest.Height -= c.Height();
  });
  place(TAlign::alBottom, [&](TControl& c) {
    c.SetBounds(rest.Left, rest.Top + rest.Height - c.Height(), rest.Width, c.Height());
    rest.Height -= c.Height();
  });
  place(TAlign::alLeft, [&](TControl& c) {
    c.SetBounds(rest.Left, rest.Top, c.Width(), rest.Height);
    rest.Left += c.Width();
    rest.Width -= c.Width();
  });
  place(TAlign::alRight, [&](TControl& c) {
    c.SetBounds(rest.Left + rest.Width - c.Width(), rest.Top, c.Width(), rest.Height);
    rest.Width -= c.Width();
  });
  place(TAlign::alClient, [&](TControl& c) { c.SetBounds(rest.Left, rest.Top, rest.Width, rest.Height); });
}

void TForm::ScaleBy(int numerator, int denominator) {
  if (numerator == denominator || denominator == 0) {
    return;
  }
  auto scale = [&](int value) { return value * numerator / denominator; };
  pixels_per_inch_ = scale(pixels_per_inch_);
  for (TControl* control : controls_) {
    const TRect b = control->Bounds();
    control->SetBounds(scale(b.Left), scale(b.Top), scale(b.Width), scale(b.Height));
  }
  FontHeight = scale(FontHeight);
  const int width = scale(client_width_);
  const int height = scale(client_height_);
  client_width_ = client_height_ = 0;
  SetClientSize(width, height);
}

// A window closed already (by the session's end during a box) stays closed.
void TForm::Close() {
  if (closed_) {
    return;
  }
  auto action = TCloseAction::caHide;
  // The action is looked at only when the handler succeeded; a handler that leaves it alone closes
  // the window through caHide.
  if (!application_.Deliver([&] { DoClose(action); }) || action == TCloseAction::caNone) {
    return;
  }
  MarkClosed();
}

void TForm::CloseForGood() {
  if (closed_) {
    return;
  }
  auto action = TCloseAction::caHide;
  if (!application_.Deliver([&] { DoClose(action); })) {
    exit_code_ = 1;
  }
  MarkClosed();
}

void TForm::QueryEndSession() {
  if (!closed_) {
    // The result is dropped, so a failure here leaves the exit code unchanged.
    application_.DeliverToStandardError([&] { DoEndSession(); });
  }
}

void TForm::EndSession() {
  if (closed_) {
    return;  // a second signal, or one after the close
  }
  exit_code_ = application_.DeliverToStandardError([&] { DoEndSession(); }) ? 0 : 1;
  MarkClosed();
}

void TForm::MarkClosed() {
  // Set before the peer is told, so a close call made from its Closed notice returns at once.
  closed_ = true;
  if (auto* peer = GetFormPeer()) {
    peer->Closed();
  }
}

std::function<void()> TForm::Bind(std::function<void()> handler) const {
  // The wrapper keeps a bare pointer to the form, so it must not be called after the form is gone.
  return [this, handler = std::move(handler)] { application_.Deliver(handler); };
}

}  // namespace platform
