// The right-click menus of the address field and of the list: Polish in a C locale, only
// what editing there takes, each item usable when it would do something and doing what it
// says.
#include "platform/gtk/EditMenu.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/entry.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <chrono>
#include <clocale>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gtk_support/GtkTestSupport.h"
#include "support/LocaleScope.h"

namespace platform_gtk_tests {
namespace {

using namespace std::chrono_literals;
using gtk_test_support::RunLoopUntil;

// What an item of the menu says, and whether it can be chosen; "—" for a separator.
struct Offered {
  std::string label;
  bool usable;
  friend bool operator==(const Offered&, const Offered&) = default;
};
void PrintTo(const Offered& item, std::ostream* out) { *out << item.label << (item.usable ? "" : " (off)"); }

// The address field or the list, holding text, in a shown window.
class TextField {
 public:
  virtual ~TextField() = default;
  [[nodiscard]] virtual Gtk::Widget& Widget() = 0;
  [[nodiscard]] virtual std::string Text() = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void Select(int from, int to) = 0;
  [[nodiscard]] virtual std::string Selected() = 0;
};

class AddressField : public TextField {
 public:
  AddressField() { platform::OfferEditMenu(entry_); }
  Gtk::Widget& Widget() override { return entry_; }
  std::string Text() override { return entry_.get_text(); }
  void SetText(const std::string& text) override { entry_.set_text(text); }
  void Select(int from, int to) override { entry_.select_region(from, to); }
  std::string Selected() override {
    int start = 0;
    int end = 0;
    return entry_.get_selection_bounds(start, end) ? std::string(entry_.get_chars(start, end)) : "";
  }

 private:
  Gtk::Entry entry_;
};

class ListField : public TextField {
 public:
  ListField() { platform::OfferEditMenu(view_); }
  Gtk::Widget& Widget() override { return view_; }
  std::string Text() override { return view_.get_buffer()->get_text(); }
  void SetText(const std::string& text) override { view_.get_buffer()->set_text(text); }
  void Select(int from, int to) override {
    const auto buffer = view_.get_buffer();
    buffer->select_range(buffer->get_iter_at_offset(from), buffer->get_iter_at_offset(to));
  }
  std::string Selected() override {
    Gtk::TextIter start;
    Gtk::TextIter end;
    return view_.get_buffer()->get_selection_bounds(start, end)
               ? std::string(view_.get_buffer()->get_text(start, end))
               : "";
  }

 private:
  Gtk::TextView view_;
};

struct FieldKind {
  const char* name;
  std::unique_ptr<TextField> (*make)();
};
void PrintTo(const FieldKind& kind, std::ostream* out) { *out << kind.name; }

class EditMenuTest : public ::testing::TestWithParam<FieldKind> {
 protected:
  EditMenuTest() : field_(GetParam().make()) {
    window_.add(field_->Widget());
    window_.show_all();
    field_->Widget().grab_focus();
  }
  ~EditMenuTest() override { Clipboard()->clear(); }
  EditMenuTest(const EditMenuTest&) = delete;
  EditMenuTest& operator=(const EditMenuTest&) = delete;
  EditMenuTest(EditMenuTest&&) = delete;
  EditMenuTest& operator=(EditMenuTest&&) = delete;

  static Glib::RefPtr<Gtk::Clipboard> Clipboard() { return Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD); }

  // Opens the menu as the menu key does and waits until it shows; null when it does not.
  Gtk::Menu* OpenMenu() {
    gboolean handled = FALSE;
    g_signal_emit_by_name(field_->Widget().gobj(), "popup-menu", &handled);
    Gtk::Menu* shown = nullptr;
    RunLoopUntil(
        [&] {
          for (GList* menu = gtk_menu_get_for_attach_widget(field_->Widget().gobj()); menu;
               menu = menu->next) {
            if (gtk_widget_get_mapped(GTK_WIDGET(menu->data))) {
              shown = Glib::wrap(GTK_MENU(menu->data));
            }
          }
          return shown != nullptr;
        },
        5s);
    return shown;
  }

  static std::vector<Offered> Items(Gtk::Menu& menu) {
    std::vector<Offered> items;
    for (Gtk::Widget* child : menu.get_children()) {
      if (dynamic_cast<Gtk::SeparatorMenuItem*>(child) != nullptr) {
        items.push_back({"—", false});
      } else if (auto* item = dynamic_cast<Gtk::MenuItem*>(child)) {
        items.push_back({item->get_label(), item->get_sensitive()});
      }
    }
    return items;
  }

  // Opens the menu, chooses `label` and closes it.
  void Choose(const std::string& label) {
    Gtk::Menu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    for (Gtk::Widget* child : menu->get_children()) {
      if (auto* item = dynamic_cast<Gtk::MenuItem*>(child); item != nullptr && item->get_label() == label) {
        item->activate();
      }
    }
    menu->popdown();
  }

  // The menu's items as they show now.
  std::vector<Offered> Offer() {
    Gtk::Menu* menu = OpenMenu();
    if (menu == nullptr) {
      return {};
    }
    auto items = Items(*menu);
    menu->popdown();
    return items;
  }

  // The locale of an autostart entry or a service: no translation of GTK's own words.
  testing_support::LocaleScope untranslated_{"C", LC_MESSAGES};
  std::unique_ptr<TextField> field_;
  Gtk::Window window_;
};

std::vector<Offered> Menu(bool selected, bool pasteable, bool has_text) {
  return {{"Wy_tnij", selected}, {"_Kopiuj", selected}, {"Wk_lej", pasteable},
          {"_Usuń", selected},   {"—", false},          {"Zaznacz _wszystko", has_text}};
}

TEST_P(EditMenuTest, OffersThePolishEditsThatWouldDoSomethingAndEachDoesWhatItSays) {
  field_->SetText("http://a.example/x");
  Clipboard()->set_text("wklejony");
  ASSERT_TRUE(RunLoopUntil([&] { return Clipboard()->wait_is_text_available(); }, 5s));
  EXPECT_EQ(Offer(), Menu(false, true, true)) << "nothing selected";

  field_->Select(7, 16);  // "a.example"
  EXPECT_EQ(Offer(), Menu(true, true, true)) << "a part selected";
  Choose("Wy_tnij");
  EXPECT_EQ(field_->Text(), "http:///x");
  ASSERT_TRUE(RunLoopUntil([&] { return Clipboard()->wait_for_text() == "a.example"; }, 5s));

  Choose("Wk_lej");
  EXPECT_TRUE(RunLoopUntil([&] { return field_->Text() == "http://a.example/x"; }, 5s)) << field_->Text();

  Choose("Zaznacz _wszystko");
  EXPECT_EQ(field_->Selected(), "http://a.example/x");
  Choose("_Kopiuj");
  EXPECT_TRUE(RunLoopUntil([&] { return Clipboard()->wait_for_text() == "http://a.example/x"; }, 5s));
  Choose("_Usuń");
  EXPECT_EQ(field_->Text(), "");

  Clipboard()->clear();
  ASSERT_TRUE(RunLoopUntil([&] { return !Clipboard()->wait_is_text_available(); }, 5s));
  EXPECT_EQ(Offer(), Menu(false, false, false)) << "empty, and nothing to paste";
}

INSTANTIATE_TEST_SUITE_P(Fields, EditMenuTest,
                         ::testing::Values(FieldKind{"address_field",
                                                     []() -> std::unique_ptr<TextField> {
                                                       return std::make_unique<AddressField>();
                                                     }},
                                           FieldKind{"list",
                                                     []() -> std::unique_ptr<TextField> {
                                                       return std::make_unique<ListField>();
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform_gtk_tests
