#pragma once
// A memo: an editable text view with the program's own right-click menu, long lines wrapped
// at word boundaries (a word longer than the line is broken where it must) where they come
// into sight, no scroll bars. It keeps the control's size however many lines it holds.

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <memory>
#include <string>

#include "platform/gtk/SizedByRequest.h"
#include "platform/gtk/WidgetPeer.h"
#include "platform/gtk/WrapWhereShown.h"

namespace platform {

// Pango ends a line broken inside a word with a hyphen of its own, which is not part of
// the text (a link has none there), and GTK 3's text view cannot turn that off; this view
// paints over such a hyphen with the text's background.
class MemoText : public Gtk::TextView {
 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void CoverInsertedHyphens(const Cairo::RefPtr<Cairo::Context>& cr);
  void CoverHyphenAfter(const Cairo::RefPtr<Cairo::Context>& cr, const Gtk::TextIter& last);
};

class MemoPeer : public WidgetPeer<SizedByRequest<Gtk::ScrolledWindow, Exact::Both>> {
 public:
  MemoPeer(ControlArea& area, const TMemo& memo);
  ~MemoPeer() override;
  MemoPeer(const MemoPeer&) = delete;
  MemoPeer& operator=(const MemoPeer&) = delete;
  MemoPeer(MemoPeer&&) = delete;
  MemoPeer& operator=(MemoPeer&&) = delete;

  // The line shows a moment later. Laying out a long list, even unwrapped out of sight, takes
  // the main loop's time in slices for a good part of a second, which the browser's first
  // load needs more; so the lines wait that long and the view then takes them in one go (one
  // at a time, each is laid out anew).
  void LineAdded(const std::string& line) override;

 private:
  void Show(const std::string& text);

  MemoText text_;
  std::unique_ptr<WrapWhereShown> wrapping_;  // made once the view is in its scrolled window
  std::string waiting_;                       // the text of the lines not yet in the view
  bool empty_ = true;
  sigc::connection filling_;
};

}  // namespace platform
