#include "platform/gtk/MemoPeer.h"

#include <atkmm/object.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/stylecontext.h>

#include <chrono>

#include "platform/gtk/EditMenu.h"

namespace platform {

namespace {

bool Selected(const Glib::RefPtr<Gtk::TextBuffer>& buffer, const Gtk::TextIter& at) {
  Gtk::TextIter start;
  Gtk::TextIter end;
  return buffer->get_selection_bounds(start, end) && at.in_range(start, end);
}

// Long enough for a first page to have loaded on an ordinary machine.
constexpr std::chrono::milliseconds kLinesWait{1000};

}  // namespace

// The view draws once for each of its windows; the text lies in the text window.
bool MemoText::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool drawn = Gtk::TextView::on_draw(cr);
  const auto text_window = get_window(Gtk::TEXT_WINDOW_TEXT);
  if (text_window && gtk_cairo_should_draw_window(cr->cobj(), text_window->gobj())) {
    CoverInsertedHyphens(cr);
  }
  return drawn;
}

// Goes through the display lines on screen that wrap inside the text's own lines.
void MemoText::CoverInsertedHyphens(const Cairo::RefPtr<Cairo::Context>& cr) {
  Gdk::Rectangle visible;
  get_visible_rect(visible);
  int unused = 0;
  Gtk::TextIter line;
  get_line_at_y(line, visible.get_y(), unused);
  const int bottom = visible.get_y() + visible.get_height();
  for (Gtk::TextIter next = line; forward_display_line(next); line = next) {
    Gdk::Rectangle place;
    get_iter_location(line, place);
    if (place.get_y() > bottom) {
      break;
    }
    if (next.starts_line()) {
      continue;  // the text's own line end, not a wrap
    }
    Gtk::TextIter last = next;
    last.backward_char();
    if (!Selected(get_buffer(), last)) {
      CoverHyphenAfter(cr, last);
    }
  }
}

// Pango puts the hyphen into the last character's cell, which is then wider than the
// character alone; the part it adds is painted with the text's background.
void MemoText::CoverHyphenAfter(const Cairo::RefPtr<Cairo::Context>& cr, const Gtk::TextIter& last) {
  Gdk::Rectangle place;
  get_iter_location(last, place);
  int alone = 0;
  int unused = 0;
  create_pango_layout(Glib::ustring(1, last.get_char()))->get_pixel_size(alone, unused);
  constexpr int kRounding = 1;
  if (place.get_width() - alone <= kRounding) {
    return;  // no hyphen was added there
  }
  int left = 0;
  int top = 0;
  buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, place.get_x() + alone, place.get_y(), left, top);
  // The text's background: the theme's colour for text to be edited.
  Gdk::RGBA background("white");
  get_style_context()->lookup_color("theme_base_color", background);
  cr->save();
  cr->set_source_rgba(background.get_red(), background.get_green(), background.get_blue(), 1.0);
  cr->rectangle(left, top, place.get_width() - alone, place.get_height());
  cr->fill();
  cr->restore();
}

MemoPeer::MemoPeer(ControlArea& area, const TMemo& memo) : WidgetPeer(area, memo, ReaderName::OnAPartInside) {
  // External: no scroll bars, and the view's content does not decide the memo's size.
  Widget().set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_EXTERNAL);
  Widget().set_shadow_type(Gtk::SHADOW_IN);
  text_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  text_.set_editable(true);
  text_.set_accepts_tab(false);  // Tab moves the focus on, as in every other control
  OfferEditMenu(text_);
  if (!memo.AccessibleName().empty()) {
    text_.get_accessible()->set_name(memo.AccessibleName());  // the part that takes the focus
  }
  Widget().add(text_);
  text_.show();
  wrapping_ = std::make_unique<WrapWhereShown>(text_);
  for (const std::string& line : memo.Lines.All()) {
    Show(line);  // the memo's lines from the layout show at once
  }
}

MemoPeer::~MemoPeer() {
  filling_.disconnect();
  wrapping_.reset();  // before the view it watches
}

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
  const int first = empty_ ? 0 : buffer->get_line_count();  // the line the text begins
  buffer->insert(buffer->end(), empty_ ? text : "\n" + text);
  empty_ = false;
  wrapping_->WaitFrom(buffer->get_iter_at_line(first));
}

}  // namespace platform
