// The shown main window as a screen reader finds it through the accessibility tree: the
// controls have names and roles, each name once, and the gauge is a progress bar with its
// value.
#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/textview.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "OpenWindow.h"

namespace window_gtk_tests {
namespace {

using namespace std::chrono_literals;

// The accessible object of the named control's widget, or of the widget inside it that
// takes the focus.
AtkObject* AccessibleOf(Gtk::Widget& widget) { return gtk_widget_get_accessible(widget.gobj()); }

// Whether `object` lies in the tree under `root`, going up its parents.
bool InTreeUnder(AtkObject* object, AtkObject* root) {
  for (AtkObject* at = object; at != nullptr; at = atk_object_get_parent(at)) {
    if (at == root) {
      return true;
    }
  }
  return false;
}

// The web view the browser control shows a page in: the widget a reader lands on there.
Gtk::Widget* ShownWebView(Gtk::Widget& browser) {
  const GType web_view = g_type_from_name("WebKitWebView");
  for (Gtk::Widget* widget : gtk_test_support::WidgetsOfType<Gtk::Widget>(browser)) {
    if (web_view != 0 && g_type_is_a(G_OBJECT_TYPE(widget->gobj()), web_view) && widget->get_visible()) {
      return widget;
    }
  }
  return nullptr;
}

// Every name in the tree under `object`, `object`'s own included, as often as it is given.
void CollectNames(AtkObject* object, std::multiset<std::string>& names) {
  if (const char* name = atk_object_get_name(object); name != nullptr && *name != '\0') {
    names.insert(name);
  }
  for (int i = 0; i < atk_object_get_n_accessible_children(object); ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    if (child != nullptr) {
      CollectNames(child, names);
      g_object_unref(child);
    }
  }
}

struct Named {
  const char* control;
  const char* inner;  // the widget type inside the control that a reader lands on, or ""
  AtkRole role;
  std::string name;  // empty: the control's caption
};

TEST_F(OpenWindowTest, EveryControlAReaderLandsOnHasANameAndARole) {
  ASSERT_TRUE(WaitForFirstPage());
  ASSERT_FALSE(form->Label1.Caption().empty());
  AtkObject* window = AccessibleOf(Window());
  const std::vector<Named> expected{
      {"Edit1", "", ATK_ROLE_TEXT, "Adres"},
      {"Label1", "", ATK_ROLE_LABEL, form->Label1.Caption()},
      {"Button1", "", ATK_ROLE_PUSH_BUTTON, "Jeszcze szybciej >>"},
      {"Gauge1", "", ATK_ROLE_PROGRESS_BAR, "Postęp wczytywania"},
      {"Memo1", "textview", ATK_ROLE_TEXT, "Lista adresów"},
      {"WebBrowser_V11", "webview", ATK_ROLE_FILLER, "Strona"},  // the engine's own role
  };
  for (const auto& [control, inner, role, name] : expected) {
    Gtk::Widget* widget = &Widget(control);
    if (std::string(inner) == "textview") {
      const auto views = gtk_test_support::WidgetsOfType<Gtk::TextView>(*widget);
      ASSERT_EQ(views.size(), 1U) << control;
      widget = views[0];
    } else if (std::string(inner) == "webview") {
      widget = ShownWebView(*widget);
      ASSERT_NE(widget, nullptr) << control;
    }
    AtkObject* accessible = AccessibleOf(*widget);
    const char* atk_name = atk_object_get_name(accessible);
    EXPECT_EQ(std::string(atk_name != nullptr ? atk_name : ""), name) << control;
    EXPECT_EQ(atk_object_get_role(accessible), role)
        << control << " is a " << atk_role_get_name(atk_object_get_role(accessible));
    EXPECT_TRUE(InTreeUnder(accessible, window)) << control << " is outside the window's tree";
  }
}

// A walk long enough for both of the engine's views to show pages: the second view's
// process starts only after the first page, and may take seconds to on a busy machine.
class LongerWalkTest : public OpenWindowTest {
 protected:
  static constexpr int kExtraLinks = 60;
  static constexpr auto kBetweenPages = 250ms;
  LongerWalkTest() : OpenWindowTest(kPlainPage, kExtraLinks) {}
};

// A reader moving through the window hears each name once: a control's name is on the part
// it lands on, not also on what holds it. The page's pane keeps its name whichever of the
// engine's views shows the page.
TEST_F(LongerWalkTest, EachNameIsGivenOnceAndThePageKeepsItsNameFromViewToView) {
  ASSERT_TRUE(WaitForFirstPage());
  Gtk::Widget* first_view = ShownWebView(Widget("WebBrowser_V11"));
  ASSERT_NE(first_view, nullptr);
  Gtk::Widget* view = first_view;
  for (std::size_t visited = 1; view == first_view && visited < form->Memo1.Lines.Count() - 1; ++visited) {
    std::multiset<std::string> names;
    CollectNames(AccessibleOf(Window()), names);
    for (const char* name : {"Adres", "Lista adresów", "Postęp wczytywania", "Strona"}) {
      EXPECT_EQ(names.count(name), 1U) << name << " with page " << visited;
    }
    form->Button1.Click();  // the next page comes at once
    ASSERT_TRUE(gtk_test_support::RunLoopUntil(
        [&] { return server.PagePaths().size() > visited && !form->Gauge1.Visible(); }, 30s));
    gtk_test_support::RunLoopFor(kBetweenPages);  // time for the other view's process
    view = ShownWebView(Widget("WebBrowser_V11"));
    ASSERT_NE(view, nullptr);
  }
  ASSERT_NE(view, first_view) << "the engine's other view never showed a page";
  EXPECT_STREQ(atk_object_get_name(AccessibleOf(*view)), "Strona");
}

// The gauge's value is its share done, 0 to 1, as the bar shows it.
TEST_F(OpenWindowTest, TheGaugeTellsAReaderHowFarThePageHasLoaded) {
  ASSERT_TRUE(WaitForFirstPage());
  AtkObject* gauge = AccessibleOf(Widget("Gauge1"));
  ASSERT_TRUE(ATK_IS_VALUE(gauge));
  struct Step {
    int progress;
    int progress_max;
    double value;
  };
  const std::vector<Step> steps{{50, 100, 0.50}, {1, 3, 0.33}, {100, 100, 1.0}, {30, 0, 0.0}};
  for (const auto& step : steps) {
    form->WebBrowser_V11.ProgressChanged(step.progress, step.progress_max);
    gdouble value = -1;
    gchar* text = nullptr;
    atk_value_get_value_and_text(ATK_VALUE(gauge), &value, &text);
    g_free(text);
    EXPECT_DOUBLE_EQ(value, step.value) << step.progress << "/" << step.progress_max;
    EXPECT_EQ(form->Gauge1.Text(), std::to_string(std::lround(step.value * 100)) + "%");
  }
  AtkRange* range = atk_value_get_range(ATK_VALUE(gauge));
  ASSERT_NE(range, nullptr);
  EXPECT_DOUBLE_EQ(atk_range_get_lower_limit(range), 0.0);
  EXPECT_DOUBLE_EQ(atk_range_get_upper_limit(range), 1.0);
  atk_range_free(range);
}

}  // namespace
}  // namespace window_gtk_tests
