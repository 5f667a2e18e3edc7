#pragma once
// A text view that wraps its paragraphs where it shows them, and a page beyond, as it always
// did; the rest wait on one line each, unwrapped and out of sight, until the view scrolls
// to them or the caret goes there. The text itself is whole all the time, for selecting,
// copying and screen readers.
//
// Works around the cost of wrapping with Pango 1.50.12 under GTK 3.24.38. The text view lays
// out every paragraph as soon as it holds it, to learn its height, and Pango breaks a word
// wider than the line by shaping the whole rest of the paragraph again at every line: a
// link of 2047 characters with no break in its last part (a query of `&name=value` words
// is one word to the line-breaking rules) took about 9 ms, a full list of 1001 of them 7 to
// 12 s of the processor at the start, where the same text unwrapped takes about 0.4 s.
// Wrapping the 70,000 lines of such a list at once took 1.4 s even where the rest of the
// paragraph was kept from being shaped again. To see whether it is still needed, let
// WaitFrom apply nothing and time a full list's start (bench/start_cpu.py): once that is
// within a second of a two-link start, this may go.

#include <glibmm/refptr.h>
#include <gtkmm/textbuffer.h>
#include <gtkmm/texttag.h>
#include <gtkmm/textview.h>
#include <sigc++/connection.h>

#include <vector>

namespace platform {

class WrapWhereShown {
 public:
  // `view` has its scroll adjustments (it is in its scrolled window) and outlives this.
  explicit WrapWhereShown(Gtk::TextView& view);
  ~WrapWhereShown();
  WrapWhereShown(const WrapWhereShown&) = delete;
  WrapWhereShown& operator=(const WrapWhereShown&) = delete;
  WrapWhereShown(WrapWhereShown&&) = delete;
  WrapWhereShown& operator=(WrapWhereShown&&) = delete;

  // The paragraphs from the one of `from` to the end wait until they come into sight.
  void WaitFrom(const Gtk::TextIter& from);

 private:
  // Wraps, before the view draws again, what it is about to show.
  void Soon();
  void WrapInSight();
  void WrapAboveTheCaret(const Gtk::TextIter& caret);
  [[nodiscard]] bool Waits(const Gtk::TextIter& paragraph) const;
  // Wraps the paragraph and gives the height it takes now.
  int Wrap(const Gtk::TextIter& paragraph);
  [[nodiscard]] int Height(const Gtk::TextIter& paragraph) const;
  [[nodiscard]] int Top(const Gtk::TextIter& paragraph) const;

  Gtk::TextView& view_;
  Glib::RefPtr<Gtk::TextTag> waiting_;  // on the paragraphs not wrapped yet
  std::vector<sigc::connection> connections_;
  sigc::connection soon_;
};

}  // namespace platform
