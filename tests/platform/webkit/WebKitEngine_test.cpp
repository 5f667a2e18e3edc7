// The WebKit engine behind the browser control: what it loads, what it refuses, the
// progress it reports, and what it keeps between visits and between runs.

#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>

#include "BrowserFixture.h"
#include "gtk_support/TestHome.h"

namespace webkit_tests {
namespace {

using testing::Each;
using testing::HasSubstr;

WebKitWebView* WebKitViewIn(Gtk::Widget& widget) {
  g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(widget.gobj()));
  return WEBKIT_WEB_VIEW(children->data);
}

class WebKitEngineTest : public BrowserFixture {};

TEST_F(WebKitEngineTest, LoadsTheAddressAndReportsProgressUpTo100ThenMinusOne) {
  server.Put("/page", Page::Html("<html><body><h1>Strona</h1><img src='/picture'></body></html>"));
  server.Put("/picture", Page::Typed("image/png", "not really a picture"));

  Visit(server.Url("/page"));

  ASSERT_TRUE(ServerSees("/page"));
  ASSERT_TRUE(LoadEnds());
  EXPECT_THAT(progress_max, Each(100));
  const std::vector<int> during(progress.begin(), progress.end() - 1);
  ASSERT_FALSE(during.empty());
  EXPECT_TRUE(std::ranges::is_sorted(during)) << testing::PrintToString(progress);
  EXPECT_GE(during.front(), 0);
  EXPECT_EQ(during.back(), 100);
  EXPECT_EQ(std::ranges::adjacent_find(progress), progress.end()) << "a value repeated";
}

TEST_F(WebKitEngineTest, ALoadThatFailsAlsoEndsWithMinusOne) {
  Visit("http://127.0.0.1:1/nobody-listens");

  ASSERT_TRUE(LoadEnds());
  EXPECT_EQ(std::ranges::adjacent_find(progress), progress.end()) << testing::PrintToString(progress);
}

TEST_F(WebKitEngineTest, AnAddressWithoutSchemeIsLoadedAsHttp) {
  server.Put("/plain", Page::Html("plain"));

  Visit(server.HostAndPort() + "/plain");

  EXPECT_TRUE(ServerSees("/plain"));
}

TEST_F(WebKitEngineTest, PolishLettersAndBlanksInALinkAreRequestedAsUtf8Escapes) {
  server.Put("/ścieżka", Page::Html("ścieżka"));

  Visit(server.Url("/ścieżka do żółwia?imię=Łucja"));

  EXPECT_TRUE(ServerSees("/%C5%9Bcie%C5%BCka%20do%20%C5%BC%C3%B3%C5%82wia?imi%C4%99=%C5%81ucja"))
      << testing::PrintToString(server.Requests().empty() ? "" : server.Requests().front().path);
}

// The page server stands in as the proxy, so the request names its host and stays here.
TEST_F(WebKitEngineTest, AHostWithPolishLettersGoesAsPunycode) {
  auto* web_view = WebKitViewIn(engine->Widget());
  g_autoptr(WebKitNetworkProxySettings) proxy =
      webkit_network_proxy_settings_new(("http://" + server.HostAndPort()).c_str(), nullptr);
  webkit_website_data_manager_set_network_proxy_settings(webkit_web_view_get_website_data_manager(web_view),
                                                         WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);

  Visit("żółw.pl/");

  EXPECT_TRUE(ServerSees("http://xn--w-uga1v8h.pl/")) << testing::PrintToString(server.Requests().size());
}

// Bytes from linki.ini that are not UTF-8 become U+FFFD: the link is still requested.
TEST_F(WebKitEngineTest, ALinkWithBytesThatAreNotUtf8IsStillRequested) {
  server.Put("/strona", Page::Html("strona"));

  Visit(server.HostAndPort() + "/strona\xB9");

  EXPECT_TRUE(ServerSees("/strona%EF%BF%BD"));
}

TEST_F(WebKitEngineTest, ARefusalNamesTheTextAsValidUtf8) {
  const auto refusal = engine->Navigate("http://\xB9.pl/");

  ASSERT_TRUE(refusal);
  EXPECT_TRUE(g_utf8_validate(refusal->c_str(), -1, nullptr)) << *refusal;
  EXPECT_THAT(*refusal, HasSubstr("\"http://\uFFFD.pl/\" is not a web address"));
}

TEST_F(WebKitEngineTest, RefusesTextThatCannotBeAWebAddress) {
  for (const std::string text :
       {"", "  ", "http://", "http://[::1", "http://exa mple.com/", "http://example.com:99999/"}) {
    const auto refusal = engine->Navigate(text);
    ASSERT_TRUE(refusal) << "accepted \"" << text << "\"";
    EXPECT_THAT(*refusal, HasSubstr("\"" + text + "\" is not a web address: ")) << *refusal;
  }
  RunLoopFor(100ms);
  EXPECT_TRUE(progress.empty()) << "nothing was to load";
}

// The pages say they may be kept for an hour; each visit must still reach the server.
TEST_F(WebKitEngineTest, EveryVisitReachesTheServerDespiteCacheHeaders) {
  const std::vector<std::string> cacheable{"Cache-Control: max-age=3600", "ETag: \"v1\"",
                                           "Last-Modified: Mon, 01 Jan 2024 00:00:00 GMT"};
  server.Put("/a", Page::Html("<img src='/a.png'>", cacheable));
  server.Put("/a.png", Page::Typed("image/png", "pixels", cacheable));
  server.Put("/b", Page::Html("b", cacheable));

  for (const auto* path : {"/a", "/a", "/b", "/a"}) {
    progress.clear();
    Visit(server.Url(path));
    ASSERT_TRUE(PageLoads()) << path;
  }

  EXPECT_EQ(server.CountOf("/a"), 3);
  EXPECT_EQ(server.CountOf("/a.png"), 3);
  EXPECT_EQ(server.CountOf("/b"), 1);
}

TEST_F(WebKitEngineTest, CookiesOutliveTheEngineInTheUserDataFolder) {
  server.Put("/set", Page::Html("set", {"Set-Cookie: visitor=wojtek; Max-Age=86400; Path=/"}));
  server.Put("/echo", Page::Html("echo"));
  Visit(server.Url("/set"));
  ASSERT_TRUE(PageLoads());

  window.remove();
  engine = std::make_unique<platform::WebKitEngine>(browser);
  window.add(engine->Widget());
  Visit(server.Url("/echo"));

  ASSERT_TRUE(ServerSees("/echo"));
  EXPECT_EQ(server.Requests().back().cookie, "visitor=wojtek");
  EXPECT_TRUE(std::filesystem::exists(gtk_test_support::HomeFolder() / "share/Project1/cookies.sqlite"));
}

}  // namespace
}  // namespace webkit_tests
