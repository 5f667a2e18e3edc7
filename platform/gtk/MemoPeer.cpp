#include "platform/gtk/MemoPeer.h"

#include <atkmm/object.h>

namespace platform {

MemoPeer::MemoPeer(ControlArea& area, const TMemo& memo) : WidgetPeer(area, memo) {
  // External: no scroll bars, and the view's content does not decide the memo's size.
  Widget().set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_EXTERNAL);
  Widget().set_shadow_type(Gtk::SHADOW_IN);
  text_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  text_.set_editable(true);
  text_.set_accepts_tab(false);  // Tab moves the focus on, as in every other control
  if (!memo.AccessibleName().empty()) {
    text_.get_accessible()->set_name(memo.AccessibleName());  // the part that takes the focus
  }
  Widget().add(text_);
  text_.show();
  for (const std::string& line : memo.Lines.All()) {
    LineAdded(line);
  }
}

void MemoPeer::LineAdded(const std::string& line) {
  auto buffer = text_.get_buffer();
  buffer->insert(buffer->end(), empty_ ? line : "\n" + line);
  empty_ = false;
}

}  // namespace platform
