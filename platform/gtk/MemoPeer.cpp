#include "platform/gtk/MemoPeer.h"

#include <glibmm/main.h>

#include <chrono>

namespace platform {

namespace {

// Long enough for a first page to have loaded on an ordinary machine.
constexpr std::chrono::milliseconds kLinesWait{1000};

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
    Show(line);  // the memo's lines from the layout show at once
  }
}

MemoPeer::~MemoPeer() { filling_.disconnect(); }

void MemoPeer::LineAdded(const std::string& line) {
  if (filling_.connected()) {
    waiting_ += '\n';  // after the line waiting before it
  } else {
    // Below the timers' priority and the drawing's, so neither waits for the lines.
    filling_ = Glib::signal_timeout().connect(
        [this] {
          Show(waiting_);
          waiting_.clear();
          return false;
        },
        kLinesWait.count(), Glib::PRIORITY_LOW);
  }
  waiting_ += line;
}

void MemoPeer::Show(const std::string& text) {
  auto buffer = text_.get_buffer();
  buffer->insert(buffer->end(), empty_ ? text : "\n" + text);
  empty_ = false;
}

}  // namespace platform
