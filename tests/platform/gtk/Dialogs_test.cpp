// The modal boxes on a real display: caption, text in the normal weight, icon, one button
// of its own width, centred on the screen, kept with the program's window when it is
// shown and listed by the desktop when it is not, named for a screen reader in Polish,
// and dismissed by the keys a user presses.
#include <atk/atk.h>
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>
#include <pango/pango.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gtk_support/GtkTestSupport.h"
#include "gtk_support/Programs.h"
#include "platform/gtk/GtkDialogs.h"
#include "support/LocaleScope.h"

namespace platform_gtk_tests {
namespace {

using namespace gtk_test_support;

using namespace std::chrono_literals;

enum class Kind { Message, Error };

struct BoxCase {
  const char* name;
  Kind kind;
  const char* key;   // what the user presses to dismiss it
  bool main_window;  // whether the program's window is shown
};
void PrintTo(const BoxCase& box, std::ostream* out) { *out << box.name; }

// What the box looked like while it was open.
struct SeenBox {
  bool seen = false;
  std::string title;
  bool modal = false;
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::string> texts;
  std::vector<std::string> buttons;
  std::vector<std::string> icons;  // icon names of the shown images
  std::vector<std::string> bold_texts;
  Gtk::Window* transient_for = nullptr;
  int button_left = 0, button_width = 0, button_row_width = 0;
  std::string accessible_name;
  // What the desktop reads from the box's X window: the states it is to show it in, and
  // whether it names a window it belongs to.
  std::vector<std::string> window_states;
  bool x_transient_for = false;
};

// Whether the label is drawn in a weight above the normal: by its style or its text's
// attributes.
bool LooksBold(Gtk::Label& label) {
  if (label.get_style_context()->get_font().get_weight() > Pango::WEIGHT_NORMAL) {
    return true;
  }
  PangoAttrList* attributes = pango_layout_get_attributes(label.get_layout()->gobj());
  if (attributes == nullptr) {
    return false;
  }
  bool bold = false;
  GSList* all = pango_attr_list_get_attributes(attributes);
  for (GSList* item = all; item != nullptr; item = item->next) {
    const auto* attribute = static_cast<PangoAttribute*>(item->data);
    if (attribute->klass->type == PANGO_ATTR_WEIGHT &&
        reinterpret_cast<const PangoAttrInt*>(attribute)->value > PANGO_WEIGHT_NORMAL) {
      bold = true;
    }
  }
  g_slist_free_full(all, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));
  return bold;
}

SeenBox Look(Gtk::Window& box) {
  SeenBox seen;
  seen.seen = true;
  seen.title = box.get_title();
  seen.modal = box.get_modal();
  box.get_window()->get_origin(seen.left, seen.top);
  seen.width = box.get_allocated_width();
  seen.height = box.get_allocated_height();
  seen.transient_for = box.get_transient_for();
  const char* accessible_name = atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(box.gobj())));
  seen.accessible_name = accessible_name != nullptr ? accessible_name : "";
  seen.window_states = XWindowStates(box);
  seen.x_transient_for = XTransientFor(box) != 0;
  for (auto* button : WidgetsOfType<Gtk::Button>(box)) {
    if (button->get_visible()) {
      seen.buttons.push_back(button->get_label());
      int row_x = 0;
      int unused = 0;
      button->translate_coordinates(box, 0, 0, seen.button_left, unused);
      button->get_parent()->translate_coordinates(box, 0, 0, row_x, unused);
      seen.button_left -= row_x;
      seen.button_width = button->get_allocated_width();
      seen.button_row_width = button->get_parent()->get_allocated_width();
    }
  }
  for (auto* label : WidgetsOfType<Gtk::Label>(box)) {
    if (label->get_visible() && !label->get_text().empty() &&
        dynamic_cast<Gtk::Button*>(label->get_parent()) == nullptr) {
      seen.texts.push_back(label->get_text());
      if (LooksBold(*label)) {
        seen.bold_texts.push_back(label->get_text());
      }
    }
  }
  for (auto* image : WidgetsOfType<Gtk::Image>(box)) {
    if (image->get_visible() && image->get_storage_type() == Gtk::IMAGE_ICON_NAME) {
      seen.icons.push_back(image->property_icon_name().get_value());
    }
  }
  return seen;
}

class BoxOnScreen : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxOnScreen, ShowsItsCaptionTextAndIconAndTheKeyDismissesIt) {
  // GTK's own texts in English, as a program started without a locale has them.
  const testing_support::LocaleScope untranslated("C", LC_MESSAGES);
  const std::string caption = "Project1";
  // Text that would be markup, were it taken as such, is shown as it is.
  const std::string text =
      GetParam().kind == Kind::Error ? "Unable to write to /x/<a&b>/linki.ini." : "Nie ma adresów";
  Gtk::Window main_window;
  main_window.set_title(":)");
  main_window.set_default_size(400, 300);
  if (GetParam().main_window) {
    main_window.show();
    ASSERT_TRUE(RunLoopUntil([&] { return main_window.get_mapped(); }, 5s));
  }
  SeenBox seen;
  std::unique_ptr<RunningProgram> user;
  bool gaveUp = false;
  // While the box's own loop runs: look at it once it is up, then press the key.
  auto watch = Glib::signal_timeout().connect(
      [&] {
        Gtk::Window* box = ShownWindowTitled(caption);
        if (box == nullptr || seen.seen) {
          return true;
        }
        seen = Look(*box);
        user = std::make_unique<RunningProgram>(
            std::vector<std::string>{"xdotool", "windowfocus", "--sync", std::to_string(XWindowId(*box)),
                                     "key", "--clearmodifiers", GetParam().key});
        return true;
      },
      20);
  auto giveUp = Glib::signal_timeout().connect(
      [&] {
        gaveUp = true;
        if (auto* box = dynamic_cast<Gtk::Dialog*>(ShownWindowTitled(caption))) {
          box->response(Gtk::RESPONSE_CANCEL);
        }
        return true;
      },
      10000);

  platform::GtkDialogs dialogs;
  if (GetParam().kind == Kind::Error) {
    dialogs.ShowError(caption, text);
  } else {
    dialogs.ShowMessage(caption, text);
  }
  watch.disconnect();
  giveUp.disconnect();

  EXPECT_FALSE(gaveUp) << "the key did not dismiss the box";
  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.title, caption);
  EXPECT_TRUE(seen.modal);
  EXPECT_EQ(seen.texts, std::vector<std::string>({text}));
  EXPECT_EQ(seen.bold_texts, std::vector<std::string>()) << "the text is in the normal weight";
  EXPECT_EQ(seen.transient_for, GetParam().main_window ? &main_window : nullptr);
  EXPECT_EQ(seen.x_transient_for, GetParam().main_window);
  // Without its window on screen, the box is one the taskbar lists, so it can be found again.
  const bool listed = std::find(seen.window_states.begin(), seen.window_states.end(),
                                "_NET_WM_STATE_SKIP_TASKBAR") == seen.window_states.end();
  EXPECT_EQ(listed, !GetParam().main_window) << ::testing::PrintToString(seen.window_states);
  EXPECT_EQ(seen.accessible_name, GetParam().kind == Kind::Error ? "Błąd" : caption);
  EXPECT_EQ(seen.buttons, std::vector<std::string>({"_OK"}));
  // OK keeps its own width, in the middle of its row, not stretched across the box.
  EXPECT_GT(seen.button_width, 20);
  EXPECT_LT(seen.button_width, seen.button_row_width / 2);
  EXPECT_NEAR(seen.button_left, (seen.button_row_width - seen.button_width) / 2.0, 1);
  EXPECT_EQ(seen.icons, GetParam().kind == Kind::Error ? std::vector<std::string>({"dialog-error"})
                                                       : std::vector<std::string>());
  // Centred on the 2048 x 1152 screen.
  EXPECT_NEAR(seen.left, (2048 - seen.width) / 2, 1);
  EXPECT_NEAR(seen.top, (1152 - seen.height) / 2, 1);
  EXPECT_EQ(ShownWindowTitled(caption), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxOnScreen,
                         ::testing::Values(BoxCase{"message_box_esc", Kind::Message, "Escape", true},
                                           BoxCase{"message_box_return", Kind::Message, "Return", false},
                                           BoxCase{"error_box_esc", Kind::Error, "Escape", false},
                                           BoxCase{"error_box_return", Kind::Error, "Return", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform_gtk_tests
