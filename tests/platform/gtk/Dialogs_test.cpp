// The modal boxes on a real display: caption, text, icon, one button, centred on the
// screen, and dismissed by the keys a user presses.
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "gtk_support/GtkTestSupport.h"
#include "gtk_support/Programs.h"
#include "platform/gtk/GtkDialogs.h"

namespace platform_gtk_tests {
namespace {

using namespace gtk_test_support;

using namespace std::chrono_literals;

enum class Kind { Message, Error };

struct BoxCase {
  const char* name;
  Kind kind;
  const char* key;  // what the user presses to dismiss it
};

// What the box looked like while it was open.
struct SeenBox {
  bool seen = false;
  std::string title;
  bool modal = false;
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::string> texts;
  std::vector<std::string> buttons;
  std::vector<std::string> icons;  // icon names of the shown images
};

SeenBox Look(Gtk::Window& box) {
  SeenBox seen;
  seen.seen = true;
  seen.title = box.get_title();
  seen.modal = box.get_modal();
  box.get_window()->get_origin(seen.left, seen.top);
  seen.width = box.get_allocated_width();
  seen.height = box.get_allocated_height();
  for (auto* button : WidgetsOfType<Gtk::Button>(box)) {
    if (button->get_visible()) {
      seen.buttons.push_back(button->get_label());
    }
  }
  for (auto* label : WidgetsOfType<Gtk::Label>(box)) {
    if (label->get_visible() && !label->get_text().empty() &&
        dynamic_cast<Gtk::Button*>(label->get_parent()) == nullptr) {
      seen.texts.push_back(label->get_text());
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
  const std::string caption = "Project1";
  const std::string text =
      GetParam().kind == Kind::Error ? "Unable to write to /x/linki.ini." : "Nie ma adresów";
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
  EXPECT_EQ(seen.buttons, std::vector<std::string>({"_OK"}));
  EXPECT_EQ(seen.icons, GetParam().kind == Kind::Error ? std::vector<std::string>({"dialog-error"})
                                                       : std::vector<std::string>());
  // Centred on the 2048 x 1152 screen.
  EXPECT_NEAR(seen.left, (2048 - seen.width) / 2, 1);
  EXPECT_NEAR(seen.top, (1152 - seen.height) / 2, 1);
  EXPECT_EQ(ShownWindowTitled(caption), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxOnScreen,
                         ::testing::Values(BoxCase{"message_box_esc", Kind::Message, "Escape"},
                                           BoxCase{"message_box_return", Kind::Message, "Return"},
                                           BoxCase{"error_box_esc", Kind::Error, "Escape"},
                                           BoxCase{"error_box_return", Kind::Error, "Return"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform_gtk_tests
