#include "platform/gtk/MemoPeer.h"

#include <glibmm/main.h>

namespace platform {

namespace {

// About as much text as the view lays out in a few milliseconds.
constexpr std::size_t kPieceCharacters = 16 * 1024;

}  // namespace

MemoPeer::MemoPeer(ControlArea& area, const TMemo& memo) : WidgetPeer(area, memo) {
  // External: no scroll bars, and the view's content does not decide the memo's size.
  Widget().set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_EXTERNAL);
  Widget().set_shadow_type(Gtk::SHADOW_IN);
  text_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  text_.set_editable(true);
  Widget().add(text_);
  text_.show();
  for (const std::string& line : memo.Lines.All()) {
    LineAdded(line);
  }
}

MemoPeer::~MemoPeer() { filling_.disconnect(); }

void MemoPeer::LineAdded(const std::string& line) {
  waiting_.push_back(line);
  if (!filling_.connected()) {
    // Below the timers' priority and the drawing's, so neither waits for the lines.
    filling_ = Glib::signal_idle().connect([this] { return ShowNextLines(); }, Glib::PRIORITY_LOW);
  }
}

bool MemoPeer::ShowNextLines() {
  std::string piece;
  while (!waiting_.empty() && (piece.empty() || piece.size() + waiting_.front().size() <= kPieceCharacters)) {
    piece += empty_ ? waiting_.front() : "\n" + waiting_.front();
    empty_ = false;
    waiting_.pop_front();
  }
  auto buffer = text_.get_buffer();
  buffer->insert(buffer->end(), piece);
  return !waiting_.empty();
}

}  // namespace platform
