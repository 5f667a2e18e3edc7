#include "platform/gtk/WrapWhereShown.h"

#include <glibmm/main.h>
#include <gtkmm/adjustment.h>

namespace platform {

namespace {

// Before the view's drawing and after its first lay-out of what it shows.
constexpr int kBeforeDrawing = Glib::PRIORITY_HIGH_IDLE + 10;

}  // namespace

WrapWhereShown::WrapWhereShown(Gtk::TextView& view) : view_(view), waiting_(Gtk::TextTag::create()) {
  waiting_->property_wrap_mode() = Gtk::WRAP_NONE;
  view_.get_buffer()->get_tag_table()->add(waiting_);
  const auto down = view_.get_vadjustment();
  connections_.push_back(down->signal_value_changed().connect([this] { Soon(); }));
  connections_.push_back(down->signal_changed().connect([this] { Soon(); }));
  connections_.push_back(view_.get_buffer()->signal_mark_set().connect(
      [this](const Gtk::TextIter& at, const Glib::RefPtr<Gtk::TextMark>& mark) {
        if (mark == view_.get_buffer()->get_insert()) {
          WrapAboveTheCaret(at);
        }
      }));
  // A paragraph waiting is wider than the view; the view never turns sideways to it.
  const auto across = view_.get_hadjustment();
  connections_.push_back(across->signal_value_changed().connect([across] {
    if (across->get_value() != across->get_lower()) {
      across->set_value(across->get_lower());
    }
  }));
}

WrapWhereShown::~WrapWhereShown() {
  soon_.disconnect();
  for (auto& connection : connections_) {
    connection.disconnect();
  }
}

void WrapWhereShown::WaitFrom(const Gtk::TextIter& from) {
  Gtk::TextIter start = from;
  start.set_line_offset(0);
  view_.get_buffer()->apply_tag(waiting_, start, view_.get_buffer()->end());
  Soon();
}

// The view tells of its scrolling and its size while it lays itself out; what it is to show
// is wrapped once that is over.
void WrapWhereShown::Soon() {
  if (!soon_.connected()) {
    soon_ = Glib::signal_idle().connect(
        [this] {
          WrapInSight();
          return false;
        },
        kBeforeDrawing);
  }
}

void WrapWhereShown::WrapInSight() {
  Gdk::Rectangle visible;
  view_.get_visible_rect(visible);
  if (visible.get_height() <= 1) {
    return;  // not laid out yet
  }
  // From the top of what shows down to a page below it, with each paragraph's height as it
  // is wrapped.
  const int bottom = visible.get_y() + 2 * visible.get_height();
  Gtk::TextIter paragraph;
  int y = 0;
  view_.get_line_at_y(paragraph, visible.get_y(), y);
  while (y < bottom) {
    y += Waits(paragraph) ? Wrap(paragraph) : Height(paragraph);
    if (!paragraph.forward_line()) {
      break;
    }
  }
}

// The view follows the caret once it has placed it: it turns as little as shows the caret,
// at its bottom when the caret went down. What it will show there is wrapped first, so that
// nothing above the caret grows afterwards and pushes it out of sight.
void WrapWhereShown::WrapAboveTheCaret(const Gtk::TextIter& caret) {
  if (Waits(caret)) {
    Wrap(caret);
  }
  Gdk::Rectangle visible;
  view_.get_visible_rect(visible);
  Gdk::Rectangle at;
  view_.get_iter_location(caret, at);
  int above = at.get_y() - Top(caret);  // within the caret's paragraph
  Gtk::TextIter paragraph = caret;
  paragraph.set_line_offset(0);
  while (above < visible.get_height() && paragraph.backward_line()) {
    above += Waits(paragraph) ? Wrap(paragraph) : Height(paragraph);
  }
}

bool WrapWhereShown::Waits(const Gtk::TextIter& paragraph) const {
  Gtk::TextIter start = paragraph;
  start.set_line_offset(0);
  return start.has_tag(waiting_);
}

int WrapWhereShown::Wrap(const Gtk::TextIter& paragraph) {
  Gtk::TextIter start = paragraph;
  start.set_line_offset(0);
  Gtk::TextIter next = start;
  if (!next.forward_line()) {
    next = view_.get_buffer()->end();
  }
  view_.get_buffer()->remove_tag(waiting_, start, next);
  // The view lays the paragraph out again to tell where its end lies.
  Gtk::TextIter end = start;
  if (!end.ends_line()) {
    end.forward_to_line_end();
  }
  Gdk::Rectangle first;
  Gdk::Rectangle last;
  view_.get_iter_location(start, first);
  view_.get_iter_location(end, last);
  return last.get_y() + last.get_height() - first.get_y();
}

int WrapWhereShown::Height(const Gtk::TextIter& paragraph) const {
  int top = 0;
  int height = 0;
  view_.get_line_yrange(paragraph, top, height);
  return height;
}

int WrapWhereShown::Top(const Gtk::TextIter& paragraph) const {
  int top = 0;
  int height = 0;
  view_.get_line_yrange(paragraph, top, height);
  return top;
}

}  // namespace platform
