/*
 * Turns the form's font into a style sheet and keeps it registered with the screen. The
 * constructor settles on an installed family, builds the text with FormStyleSheet and adds the
 * provider; the destructor removes that same provider. Both use the default screen, so GTK must be
 * started before a FormStyle is made and its display still be open when it is destroyed.
 */
#include "platform/gtk/FormStyle.h"

#include <gtkmm/settings.h>
#include <gtkmm/stylecontext.h>
#include <pango/pangocairo.h>
#include <pangomm/fontdescription.h>
#include <pangomm/fontmap.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

bool FamilyInstalled(const std::string& wanted) {
  // Pango owns the default font map, so `true` makes the wrapper take a reference of its own;
  // otherwise it would release one it never held.
  const Glib::RefPtr<Pango::FontMap> fonts = Glib::wrap(pango_cairo_font_map_get_default(), true);
  const auto families = fonts->list_families();
  return std::any_of(families.begin(), families.end(), [&](const Glib::RefPtr<Pango::FontFamily>& family) {
    // Family names are compared without regard to case, so "arial" finds "Arial".
    return strcasecmp(family->get_name().c_str(), wanted.c_str()) == 0;
  });
}

std::string DesktopFontFamily() {
  const Glib::ustring desktop_font = Gtk::Settings::get_default()->property_gtk_font_name().get_value();
  const Glib::ustring family = Pango::FontDescription(desktop_font).get_family();
  // The desktop's font setting may name no family, only a size for instance; "Sans" then stands
  // in.
  return family.empty() ? "Sans" : family.raw();
}

}  // namespace

std::string InstalledFamilyOr(const std::string& wanted) {
  return FamilyInstalled(wanted) ? wanted : DesktopFontFamily();
}

std::string FormStyleSheet(std::string_view window_name, std::string_view family, int pixels) {
  // `#` selects by widget name, so the window must carry the same name as the form. For "Main",
  // "Arial" and 13 the first rule is `#Main, #Main * { font-family: "Arial"; font-size: 13px; }`.
  const std::string window = "#" + std::string(window_name);
  const std::string font =
      "font-family: \"" + std::string(family) + "\"; font-size: " + std::to_string(pixels) + "px;";
  // Sizes come from the controls; the theme's paddings and minimums would exceed them.
  return window + ", " + window + " * { " + font + " }\n" +                       //
         window + " button { min-height: 0; min-width: 0; padding: 0 2px; }\n" +  //
         window + " entry { min-height: 0; min-width: 0; padding: 0 3px; }\n" +   //
         window + " scrolledwindow, " + window + " textview { min-height: 0; min-width: 0; }\n";
}

FormStyle::FormStyle(const TForm& form) : provider_(Gtk::CssProvider::create()) {
  const std::string family = InstalledFamilyOr(form.FontName);
  // The sign of FontHeight is dropped: -13 and 13 both give 13px.
  provider_->load_from_data(FormStyleSheet(form.Name(), family, std::abs(form.FontHeight)));
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider_,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

FormStyle::~FormStyle() {
  Gtk::StyleContext::remove_provider_for_screen(Gdk::Screen::get_default(), provider_);
}

}  // namespace platform
