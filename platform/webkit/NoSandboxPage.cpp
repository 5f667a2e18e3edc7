/*
 * Covers the browser area with a scrolling white sheet that says why no page is shown. The
 * constructor builds the widgets once and keeps the problem; Show then only changes the text for
 * each link.
 */
#include "platform/webkit/NoSandboxPage.h"

#include <gtkmm/cssprovider.h>

#include <utility>

namespace platform {

namespace {

constexpr int kMargin = 24;

// White, as a page is.
void PaintAsPage(Gtk::Widget& widget) {
  auto css = Gtk::CssProvider::create();
  css->load_from_data("viewport { background-color: #ffffff; }");
  widget.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

NoSandboxPage::NoSandboxPage(Gtk::Box& area, LaunchProblem why)
    : why_(std::move(why)), sheet_(scroller_.get_hadjustment(), scroller_.get_vadjustment()) {
  // Hidden, not removed, and before the scroller is packed, which would otherwise be hidden with
  // them.
  for (auto* shown : area.get_children()) {
    shown->hide();
  }
  text_.set_line_wrap(true);
  text_.set_selectable(true);
  text_.set_xalign(0);
  text_.set_yalign(0);
  text_.set_margin_start(kMargin);
  text_.set_margin_end(kMargin);
  text_.set_margin_top(kMargin);
  text_.set_margin_bottom(kMargin);
  PaintAsPage(sheet_);
  sheet_.add(text_);
  // No sideways scrolling: long lines wrap to the area's width, and the text scrolls only up and
  // down.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(sheet_);
  area.pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  scroller_.show_all();
}

void NoSandboxPage::Show(const std::string& link) { text_.set_markup(LaunchNotice(link, why_)); }

}  // namespace platform
