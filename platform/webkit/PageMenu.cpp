#include "platform/webkit/PageMenu.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// What stays, and its label. Every address opens in a view of its own, whose history holds
// only the empty page it started with: Back and Forward would show that, so they go.
constexpr std::array<std::pair<WebKitContextMenuAction, const char*>, 15> kKept{{
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, "Kopiuj adres odnośnika"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD, "Kopiuj obraz"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD, "Kopiuj adres obrazu"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD, "Kopiuj adres filmu"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD, "Kopiuj adres nagrania"},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY, "Odtwórz"},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE, "Wstrzymaj"},
    {WEBKIT_CONTEXT_MENU_ACTION_STOP, "Zatrzymaj wczytywanie"},
    {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, "Wczytaj ponownie"},
    {WEBKIT_CONTEXT_MENU_ACTION_CUT, "Wytnij"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY, "Kopiuj"},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE, "Wklej"},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, "Wklej jako zwykły tekst"},
    {WEBKIT_CONTEXT_MENU_ACTION_DELETE, "Usuń"},
    {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, "Zaznacz wszystko"},
}};

const char* LabelOf(WebKitContextMenuAction action) {
  const auto* kept =
      std::ranges::find(kKept, action, &std::pair<WebKitContextMenuAction, const char*>::first);
  return kept == kKept.end() ? nullptr : kept->second;
}

// The items WebKit offers that can be chosen now (Stop while nothing loads, Paste with an
// empty clipboard cannot), and the separators between them.
std::vector<WebKitContextMenuAction> OfferedActions(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuAction> offered;
  for (GList* entry = webkit_context_menu_get_items(menu); entry; entry = entry->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(entry->data);
    if (webkit_context_menu_item_is_separator(item) != FALSE) {
      offered.push_back(WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION);
    } else if (g_action_get_enabled(webkit_context_menu_item_get_gaction(item)) != FALSE) {
      offered.push_back(webkit_context_menu_item_get_stock_action(item));
    }
  }
  return offered;
}

WebKitContextMenuItem* NewItem(const PageMenuItem& item) {
  if (item.action == WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION) {
    return webkit_context_menu_item_new_separator();
  }
  return webkit_context_menu_item_new_from_stock_action_with_label(item.action, item.label.c_str());
}

gboolean OnContextMenu(WebKitWebView* /*view*/, WebKitContextMenu* menu, GdkEvent* /*event*/,
                       WebKitHitTestResult* /*hit*/, gpointer /*unused*/) {
  const auto items = PageMenu(OfferedActions(menu));
  webkit_context_menu_remove_all(menu);
  for (const auto& item : items) {
    webkit_context_menu_append(menu, NewItem(item));
  }
  return items.empty() ? TRUE : FALSE;  // true: no menu is shown
}

}  // namespace

std::vector<PageMenuItem> PageMenu(const std::vector<WebKitContextMenuAction>& offered) {
  std::vector<PageMenuItem> items;
  bool separated = false;  // a separator came since the last item kept
  for (const auto action : offered) {
    if (action == WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION) {
      separated = true;
    } else if (const char* label = LabelOf(action)) {
      if (separated && !items.empty()) {
        items.push_back({WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION, ""});
      }
      separated = false;
      items.push_back({action, label});
    }
  }
  return items;
}

void OfferPageMenu(WebKitWebView* view) {
  g_signal_connect(view, "context-menu", G_CALLBACK(OnContextMenu), nullptr);
}

}  // namespace platform
