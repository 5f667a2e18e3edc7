/*
 * Setters store the new state first and then pass it to the attached peer, if there is one, so a
 * peer that reads the control back during a notice finds the new value. Bounds and visibility skip
 * the notice when nothing changed; captions, edit text and memo lines send it each time.
 */
#include "platform/forms/Controls.h"

#include <utility>

namespace platform {

TControl::TControl(std::string name) : name_(std::move(name)) {}

TControl::~TControl() = default;

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect bounds{left, top, width, height};
  if (bounds == bounds_) {
    return;
  }
  bounds_ = bounds;
  Notify([&](ControlPeer& peer) { peer.BoundsChanged(bounds_); });
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) {
    return;
  }
  visible_ = visible;
  Notify([&](ControlPeer& peer) { peer.VisibleChanged(visible_); });
}

void TControl::AttachPeer(std::unique_ptr<ControlPeer> peer) {
  // The previous peer is destroyed here, before the new one hears anything; passing null just
  // detaches.
  peer_ = std::move(peer);
  if (peer_) {
    // Only bounds and visibility are replayed; text set before attaching raises no notice here.
    peer_->BoundsChanged(bounds_);
    peer_->VisibleChanged(visible_);
  }
}

void TCaptionControl::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Notify([&](ControlPeer& peer) { peer.TextChanged(caption_); });
}

void TButton::Click() const {
  if (OnClick) {
    OnClick();
  }
}

void TEdit::SetText(std::string text) {
  text_ = std::move(text);
  Notify([&](ControlPeer& peer) { peer.TextChanged(text_); });
}

void TMemo::TStrings::Add(const std::string& line) {
  lines_.push_back(line);
  // Passes the stored copy, a reference that a later Add may invalidate when the vector grows.
  memo_.LineAdded(lines_.back());
}

void TMemo::LineAdded(const std::string& line) const {
  Notify([&](ControlPeer& peer) { peer.LineAdded(line); });
}

}  // namespace platform
