/*
 * Shows a button whose caption shrinks to fit its width. A new caption and new bounds both end in
 * FitCaption, which measures the laid-out text against the room inside the button's padding and
 * border. width_ holds the control's width between these calls, so a change of caption alone can
 * be fitted too.
 */
#include "platform/gtk/ButtonPeer.h"

#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>
#include <pangomm/attributes.h>
#include <pangomm/attrlist.h>

#include <cmath>

namespace platform {

namespace {

constexpr int kSmallestCaptionPixels = 6;

// The button's own border and padding on either side of its caption.
int ChromeWidth(Gtk::Widget& button) {
  const auto style = button.get_style_context();
  const Gtk::Border padding = style->get_padding(style->get_state());
  const Gtk::Border border = style->get_border(style->get_state());
  return padding.get_left() + padding.get_right() + border.get_left() + border.get_right();
}

// The font's size in pixels; the style gives it in points unless it was set in pixels.
int FontPixels(const Pango::FontDescription& font, double dpi) {
  const double size = static_cast<double>(font.get_size()) / PANGO_SCALE;
  // At 96 dpi a font of 10 points gives 10 * 96 / 72 = 13.3, rounded to 13 pixels.
  return static_cast<int>(std::lround(font.get_size_is_absolute() ? size : size * dpi / 72.0));
}

int TextWidth(Gtk::Label& label) {
  int width = 0;
  int height = 0;
  label.get_layout()->get_pixel_size(width, height);
  return width;
}

}  // namespace

ButtonPeer::ButtonPeer(ControlArea& area, const TButton& button)
    : WidgetPeer(area, button), width_(button.Width()) {
  // The handler keeps a reference to the control, which must therefore outlive the clicks of this
  // widget.
  Widget().signal_clicked().connect([&button] { button.Click(); });
  TextChanged(button.Caption());
}

void ButtonPeer::BoundsChanged(const TRect& bounds) {
  WidgetPeer::BoundsChanged(bounds);
  width_ = bounds.Width;
  FitCaption(width_);
}

void ButtonPeer::TextChanged(const std::string& caption) {
  Widget().set_label(caption);
  FitCaption(width_);
}

void ButtonPeer::FitCaption(int width) {
  auto* label = dynamic_cast<Gtk::Label*>(Widget().get_child());
  if (label == nullptr) {
    return;
  }
  // An empty list takes away the smaller font of an earlier fit. Without this, measuring would
  // start from the shrunken text, and a caption could not grow back when the button widens.
  Pango::AttrList form_font;
  label->set_attributes(form_font);
  const int room = width - ChromeWidth(Widget());
  Pango::FontDescription font = label->get_style_context()->get_font(label->get_state_flags());
  int pixels = FontPixels(font, Widget().get_screen()->get_resolution());
  // Goes down one pixel at a time and measures again after each step: from 13 the first size tried
  // is 12. It stops at kSmallestCaptionPixels even if the text is still too wide, and leaves a
  // font that starts at or below that size alone.
  while (TextWidth(*label) > room && pixels > kSmallestCaptionPixels) {
    font.set_absolute_size(--pixels * PANGO_SCALE);
    Pango::AttrList smaller;
    auto attribute = Pango::Attribute::create_attr_font_desc(font);
    smaller.insert(attribute);
    label->set_attributes(smaller);
  }
}

}  // namespace platform
