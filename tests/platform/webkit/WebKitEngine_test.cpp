// The WebKit engine behind the browser control: what it loads, what it shows for text that
// is no address, the progress it reports, and what it keeps between visits and between runs.

#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BrowserFixture.h"
#include "gtk_support/TestHome.h"

namespace webkit_tests {
namespace {

using testing::AllOf;
using testing::Each;
using testing::HasSubstr;

using WebKitEngineTest = BrowserFixture;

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
  auto* web_view = ShownWebView();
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

// Links of a hand-written list that are no web address: each is accepted and shows our
// page naming it in place of the page before, and nothing is asked of the network.
TEST_F(WebKitEngineTest, TextThatIsNoWebAddressShowsAPageOfOursNamingIt) {
  server.Put("/before", Page::Html("<title>Poprzednia</title>poprzednia"));
  const std::vector<std::pair<std::string, std::string>> texts{
      {"http://", "brak nazwy serwera"},       {"http://a b/", "odstęp"},
      {"/sama/ścieżka", "brak nazwy serwera"}, {"http://[::1", "IPv6"},
      {"http://example.com:99999/", "99999"},  {"https:///bez-hosta", "brak nazwy serwera"},
  };
  for (const auto& [text, reason] : texts) {
    Visit(server.Url("/before"));
    ASSERT_TRUE(PageLoads()) << text;
    progress.clear();

    Visit(text);

    ASSERT_TRUE(PageLoads()) << "\"" << text << "\" " << testing::PrintToString(progress);
    EXPECT_EQ(Title(), "To nie jest adres strony") << text;
    EXPECT_THAT(PageText(), AllOf(HasSubstr(text), HasSubstr("Powód: "), HasSubstr(reason)));
  }
  EXPECT_EQ(server.PagePaths(), std::vector<std::string>(texts.size(), "/before"));
}

TEST_F(WebKitEngineTest, AnEmptyOrBlankLinkShowsAnEmptyPage) {
  server.Put("/before", Page::Html("poprzednia"));
  for (const std::string text : {"", "   ", " \t "}) {
    Visit(server.Url("/before"));
    ASSERT_TRUE(PageLoads());
    progress.clear();

    Visit(text);

    ASSERT_TRUE(PageLoads()) << "\"" << text << "\"";
    EXPECT_STREQ(webkit_web_view_get_uri(ShownWebView()), "about:blank");
    EXPECT_EQ(PageText(), "");
  }
}

// A list is anyone's text: markup in a link is shown as the characters it is, never run.
TEST_F(WebKitEngineTest, MarkupInALinkIsShownAsTextAndNeverRun) {
  const std::string link = "Moja <b>strona</b> <img src='" + server.Url("/wstrzykniety") +
                           "'><script>document.title = 'przejęty'</script> & koniec";

  Visit(link);

  ASSERT_TRUE(PageLoads());
  EXPECT_EQ(Title(), "To nie jest adres strony");
  EXPECT_THAT(PageText(), HasSubstr(link));
  RunLoopFor(200ms);
  EXPECT_EQ(server.CountOf("/wstrzykniety"), 0);
}

// Bytes that are not UTF-8 in a text that is no address: the page names it readably.
TEST_F(WebKitEngineTest, APageOfOursNamesTextWithBytesThatAreNotUtf8) {
  Visit("http://\xB9.pl/");

  ASSERT_TRUE(PageLoads());
  EXPECT_THAT(PageText(), HasSubstr("http://\uFFFD.pl/"));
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
