// The page's right-click menu: the filter as a table, and the menu a right click really
// opens on a page, a link, an image, a selection and a text field. Items WebKit offers but
// cannot carry out now (Stop while nothing loads, Forward on the first page) are left out.

#include "platform/webkit/PageMenu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrowserFixture.h"
#include "gtk_support/GtkTestSupport.h"
#include "gtk_support/Programs.h"

namespace webkit_tests {
namespace {

using testing::ElementsAreArray;

constexpr const char* kSeparator = "—";
constexpr const char* kUnavailable = " (nieczynne)";  // after an item shown but not sensitive

std::vector<std::string> Labels(const std::vector<platform::PageMenuItem>& items) {
  std::vector<std::string> labels;
  for (const auto& item : items) {
    labels.push_back(item.action == WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION ? kSeparator : item.label);
  }
  return labels;
}

struct Offer {
  const char* where;
  std::vector<WebKitContextMenuAction> offered;
  std::vector<std::string> kept;
};

TEST(PageMenuTest, KeepsOnlyWhatWorksDuringAWalkWithPolishLabels) {
  constexpr auto kNone = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;
  const std::vector<Offer> offers{
      {"page",
       {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
        WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD, kNone,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {"Zatrzymaj wczytywanie", "Wczytaj ponownie"}},
      {"link",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD},
       {"Kopiuj adres odnośnika"}},
      {"image",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD},
       {"Kopiuj obraz", "Kopiuj adres obrazu"}},
      {"field",
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE, kNone, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, kNone,
        WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
        WEBKIT_CONTEXT_MENU_ACTION_UNICODE},
       {"Wytnij", "Kopiuj", "Wklej", "Usuń", kSeparator, "Zaznacz wszystko"}},
      // A separator only between two groups kept: none first, last or twice.
      {"groups",
       {kNone, WEBKIT_CONTEXT_MENU_ACTION_COPY, kNone, kNone, WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
        kNone, WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE, kNone, WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU, kNone},
       {"Kopiuj", kSeparator, "Wstrzymaj"}},
      {"nothing kept",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW, kNone, WEBKIT_CONTEXT_MENU_ACTION_CUSTOM,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK, WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE},
       {}},
  };
  for (const auto& [where, offered, kept] : offers) {
    EXPECT_THAT(Labels(platform::PageMenu(offered)), ElementsAreArray(kept)) << where;
  }
}

// The page's parts at places a right click finds them, in a window 672 pixels wide.
constexpr const char* kPartsPage =
    "<style>body { margin: 0 } .at { position: absolute; left: 10px; margin: 0; font-size: 30px }</style>"
    "<a class='at' style='top: 10px' href='/elsewhere'>Odnośnik</a>"
    "<img class='at' style='top: 60px' width='80' height='80' src='/picture.svg'>"
    "<p class='at' style='top: 160px' id='text'>Zwykły tekst strony</p>"
    "<input class='at' style='top: 220px; width: 200px' value='pole'>";

class PageMenuOnScreenTest : public BrowserFixture {
 protected:
  // The labels of the menu a right click at x, y opens (a separator as "—"), closed again;
  // an item that cannot be chosen says so. With `choose`, that item is chosen instead.
  std::vector<std::string> MenuAt(int x, int y, const std::string& choose = "") {
    gtk_test_support::RunningProgram click({"xdotool", "mousemove", "--window",
                                            std::to_string(gtk_test_support::XWindowId(window)),
                                            std::to_string(x), std::to_string(y), "click", "3"});
    GtkMenu* menu = nullptr;
    EXPECT_TRUE(RunLoopUntil([&] { return (menu = ShownMenu()) != nullptr; }, 3s))
        << "no menu at " << x << "," << y;
    std::vector<std::string> labels;
    if (!menu) {
      return labels;
    }
    g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(menu));
    GtkMenuItem* chosen = nullptr;
    for (GList* child = children; child; child = child->next) {
      auto* item = GTK_MENU_ITEM(child->data);
      const char* label = gtk_menu_item_get_label(item);
      if (!gtk_widget_get_visible(GTK_WIDGET(item))) {
        continue;
      }
      labels.emplace_back(GTK_IS_SEPARATOR_MENU_ITEM(item) || !label ? kSeparator : label);
      if (!gtk_widget_get_sensitive(GTK_WIDGET(item))) {
        labels.back() += kUnavailable;
      }
      if (labels.back() == choose) {
        chosen = item;
      }
    }
    if (chosen) {
      gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), GTK_WIDGET(chosen), TRUE);
    } else {
      EXPECT_EQ(choose, "") << "not offered: " << testing::PrintToString(labels);
      gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu));
    }
    EXPECT_TRUE(RunLoopUntil([&] { return ShownMenu() == nullptr && click.Ended(); }, 3s));
    return labels;
  }

  static GtkMenu* ShownMenu() {
    g_autoptr(GList) windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next) {
      auto* child = gtk_bin_get_child(GTK_BIN(entry->data));
      if (gtk_widget_get_visible(GTK_WIDGET(entry->data)) && child && GTK_IS_MENU(child)) {
        return GTK_MENU(child);
      }
    }
    return nullptr;
  }
};

TEST_F(PageMenuOnScreenTest, OffersOnlyWorkingItemsInPolishOnEachPartOfAPage) {
  server.Put("/parts", Page::Html(kPartsPage));
  server.Put("/picture.svg", Page::Typed("image/svg+xml",
                                         "<svg xmlns='http://www.w3.org/2000/svg' width='80' height='80'>"
                                         "<rect width='80' height='80' fill='navy'/></svg>"));
  Visit(server.Url("/parts"));
  ASSERT_TRUE(PageLoads());

  EXPECT_THAT(MenuAt(400, 400), ElementsAreArray<std::string>({"Wczytaj ponownie"}));
  EXPECT_THAT(MenuAt(30, 25), ElementsAreArray<std::string>({"Kopiuj adres odnośnika"}));
  EXPECT_THAT(MenuAt(40, 100), ElementsAreArray<std::string>({"Kopiuj obraz", "Kopiuj adres obrazu"}));
  // In a field, what applies to a selection only once there is one.
  EXPECT_THAT(MenuAt(50, 237), ElementsAreArray<std::string>({"Wklej", kSeparator, "Zaznacz wszystko"}));
  Evaluate("document.querySelector('input').select(); 1");
  EXPECT_THAT(MenuAt(50, 237), ElementsAreArray<std::string>(
                                   {"Wytnij", "Kopiuj", "Wklej", "Usuń", kSeparator, "Zaznacz wszystko"}));
  Evaluate(
      "document.activeElement.blur(); getSelection().selectAllChildren(document.getElementById('text')); 1");
  EXPECT_THAT(MenuAt(50, 178), ElementsAreArray<std::string>({"Kopiuj"}));
}

// Items made anew with Polish labels still do what WebKit's own did.
TEST_F(PageMenuOnScreenTest, ItsItemsWork) {
  server.Put("/parts", Page::Html(kPartsPage));
  Visit(server.Url("/parts"));
  ASSERT_TRUE(PageLoads());

  MenuAt(30, 25, "Kopiuj adres odnośnika");
  auto* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  g_autofree char* copied = nullptr;
  EXPECT_TRUE(RunLoopUntil([&] { return (copied = gtk_clipboard_wait_for_text(clipboard)) != nullptr; }, 3s));
  EXPECT_STREQ(copied, server.Url("/elsewhere").c_str());

  MenuAt(400, 400, "Wczytaj ponownie");
  EXPECT_TRUE(ServerSees("/parts", 2));
  EXPECT_EQ(server.CountOf("/elsewhere"), 0);
}

}  // namespace
}  // namespace webkit_tests
