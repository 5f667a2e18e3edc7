#pragma once
// A memo: an editable text view, long lines wrapped at word boundaries, no scroll bars.
// It keeps the control's size however many lines it holds.

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <deque>
#include <string>

#include "platform/gtk/SizedByRequest.h"
#include "platform/gtk/WidgetPeer.h"

namespace platform {

class MemoPeer : public WidgetPeer<SizedByRequest<Gtk::ScrolledWindow, Exact::Both>> {
 public:
  MemoPeer(ControlArea& area, const TMemo& memo);
  ~MemoPeer() override;
  MemoPeer(const MemoPeer&) = delete;
  MemoPeer& operator=(const MemoPeer&) = delete;
  MemoPeer(MemoPeer&&) = delete;
  MemoPeer& operator=(MemoPeer&&) = delete;

  // The line shows when the main loop is idle: laying out a long list of lines takes long,
  // so the view takes them a piece at a time and the loop stays free for what is due.
  void LineAdded(const std::string& line) override;

 private:
  // Adds the next piece of the waiting lines to the view; false once none are left.
  bool ShowNextLines();

  Gtk::TextView text_;
  std::deque<std::string> waiting_;  // lines not yet in the view
  bool empty_ = true;
  sigc::connection filling_;
};

}  // namespace platform
