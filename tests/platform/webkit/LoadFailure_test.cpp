// An address that gives no page: the engine's error told in Polish (a table, no display), and
// the program's page in its place with the real engine, while a server's own error page and
// a load that is only stopped are left as they are.

#include "platform/webkit/LoadFailure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BrowserFixture.h"
#include "TlsServer.h"
#include "platform/webkit/LocalPages.h"

namespace webkit_tests {
namespace {

using platform::DescribeLoadFailure;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

struct Failure {
  GQuark domain;
  int code;
  const char* headline;  // nothing: no page at all
};

TEST(DescribeLoadFailureTest, NamesEachFailureForAPersonAndShowsNoPageForAReplacedLoad) {
  const std::vector<Failure> failures{
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, "Serwer nie odpowiada"},
      {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, "Serwer nie odpowiada"},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, "Nie znaleziono adresu"},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, "Nie znaleziono adresu"},
      {G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, "Nie znaleziono adresu"},
      {G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, "Brak połączenia z siecią"},
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, "Serwer przerwał połączenie"},
      {G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, "Certyfikat serwera nie jest zaufany"},
      {G_TLS_ERROR, G_TLS_ERROR_NOT_TLS, "Nie udało się nawiązać bezpiecznego połączenia"},
      {SOUP_SESSION_ERROR, SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS, "Zbyt wiele przekierowań"},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, "Nieznany rodzaj adresu"},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, "Ten port jest zablokowany"},
      // What the table does not name still gets a page.
      {G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "Strony nie udało się wczytać"},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, "Strony nie udało się wczytać"},
      {g_quark_from_static_string("some-other-error"), G_IO_ERROR_CONNECTION_REFUSED,
       "Strony nie udało się wczytać"},
      // The next visit replaced the load, a download was refused, a player took the media.
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, nullptr},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, nullptr},
      {WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD, nullptr},
  };
  for (const auto& [domain, code, headline] : failures) {
    const auto text = DescribeLoadFailure(domain, code);
    const std::string which = std::string(g_quark_to_string(domain)) + " " + std::to_string(code);
    if (!headline) {
      EXPECT_EQ(text, std::nullopt) << which;
      continue;
    }
    ASSERT_TRUE(text) << which;
    EXPECT_EQ(text->headline, headline) << which;
    EXPECT_FALSE(text->explanation.empty()) << which;
  }
}

// The link and the engine's message are anyone's text: they show as the characters they are.
TEST(LoadFailedPageTest, EscapesTheLinkAndTheEngineMessage) {
  const auto page = platform::LoadFailedPage("http://a/<script>x()</script>?q=\"1\"&r='2'", "Nagłówek",
                                             "Opis.", "Could not <b>connect</b> & more");

  EXPECT_THAT(
      page, AllOf(HasSubstr("http://a/&lt;script&gt;x()&lt;/script&gt;?q=&quot;1&quot;&amp;r=&apos;2&apos;"),
                  HasSubstr("Could not &lt;b&gt;connect&lt;/b&gt; &amp; more"), Not(HasSubstr("<script>")),
                  Not(HasSubstr("<b>")), HasSubstr("<title>Nagłówek</title>")));
}

// A port on 127.0.0.1 that is bound, so nobody else takes it, but never listens.
class RefusedPort {
 public:
  RefusedPort() : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* named = reinterpret_cast<sockaddr*>(&address);  // NOLINT(*-reinterpret-cast): the socket API
    EXPECT_EQ(bind(socket_, named, length), 0);
    EXPECT_EQ(getsockname(socket_, named, &length), 0);
    port_ = ntohs(address.sin_port);
  }
  ~RefusedPort() { close(socket_); }
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;
  RefusedPort(RefusedPort&&) = delete;
  RefusedPort& operator=(RefusedPort&&) = delete;

  [[nodiscard]] std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int socket_;
  int port_ = 0;
};

class LoadFailureTest : public BrowserFixture {
 protected:
  // Visits `address` after a page of the server's, and waits for what replaces it.
  void VisitAfterAPage(const std::string& address) {
    server.Put("/before", Page::Html("<title>Poprzednia</title>poprzednia"));
    Visit(server.Url("/before"));
    ASSERT_TRUE(PageLoads());
    progress.clear();
    Visit(address);
    ASSERT_TRUE(PageLoads()) << address << " " << testing::PrintToString(progress);
  }
};

TEST_F(LoadFailureTest, ARefusedConnectionShowsOurPageNamingTheLinkAndTheEngineMessage) {
  const RefusedPort port;
  const auto address = port.Url("/nikt/nie/słucha");

  VisitAfterAPage(address);

  EXPECT_EQ(Title(), "Serwer nie odpowiada");
  EXPECT_THAT(PageText(),
              AllOf(HasSubstr(port.Url("/nikt/nie/")), HasSubstr("Serwer nie odpowiada"),
                    HasSubstr("Szczegóły: "), HasSubstr("Connection refused"), HasSubstr("w swoim czasie")));
  EXPECT_EQ(std::ranges::adjacent_find(progress), progress.end()) << testing::PrintToString(progress);
}

TEST_F(LoadFailureTest, ACertificateThatSignedItselfShowsOurPageAndNothingIsLoaded) {
  const TlsServer tls;

  VisitAfterAPage(tls.Url("/strona"));

  EXPECT_GE(tls.Handshakes(), 1);
  EXPECT_EQ(Title(), "Certyfikat serwera nie jest zaufany");
  EXPECT_THAT(PageText(), AllOf(HasSubstr(tls.Url("/strona")), HasSubstr("nie uznaje")));
}

// Under load WebKit's early connection to a server may reject the certificate and cancel
// itself after the page's request took it over: the load fails as cancelled by the network
// layer, with no word of the certificate. It is sent again, three times at most, and told
// only when the last try fails the same way.
TEST_F(LoadFailureTest, ALoadTheNetworkCancelsOnItsOwnIsSentAgainBeforeOurPageSaysSo) {
  constexpr int kTries = 4;
  server.Put("/wolna", Page::Endless("<title>Wolna</title><p>Wczytuje się" + std::string(4096, '.')));
  Visit(server.Url("/wolna"));
  ASSERT_TRUE(ServerSees("/wolna"));
  ASSERT_TRUE(RunLoopUntil([&] { return Title() == "Wolna"; }, 3s));
  progress.clear();
  const auto cancelled_on_its_own = [&] {
    g_autoptr(GError) error =
        g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CANCELLED, "Operation was cancelled");
    gboolean handled = FALSE;
    g_signal_emit_by_name(ShownWebView(), "load-failed", WEBKIT_LOAD_STARTED, server.Url("/wolna").c_str(),
                          error, &handled);
    EXPECT_TRUE(handled);
  };

  for (int sent = 2; sent <= kTries; ++sent) {
    cancelled_on_its_own();

    ASSERT_TRUE(ServerSees("/wolna", sent)) << sent;
    EXPECT_TRUE(RunLoopUntil([&] { return Title() == "Wolna"; }, 3s)) << sent;
    EXPECT_THAT(progress, Not(testing::Contains(-1))) << "the visit goes on, try " << sent;
  }
  cancelled_on_its_own();

  ASSERT_TRUE(PageLoads());
  EXPECT_EQ(Title(), "Strony nie udało się wczytać");
  EXPECT_THAT(PageText(), HasSubstr("Operation was cancelled"));
  EXPECT_EQ(server.CountOf("/wolna"), kTries);
}

// WebKit refuses the ports of other services without a word, leaving an empty page: ours
// says so instead, and nothing is sent there.
TEST_F(LoadFailureTest, APortTheBrowserRefusesShowsOurPageNamingThePort) {
  for (const std::string port : {"9", "25", "0", "10080"}) {
    const auto link = "127.0.0.1:" + port + "/poczta";

    VisitAfterAPage(link);

    EXPECT_EQ(Title(), "Ten port jest zablokowany") << port;
    EXPECT_THAT(PageText(),
                AllOf(HasSubstr(link), HasSubstr("na porcie " + port + ","), HasSubstr("w swoim czasie")))
        << port;
  }
}

// The server answered: its own page for 404 or 500 stays, whatever it says.
TEST_F(LoadFailureTest, AServersOwnErrorPageStays) {
  for (const int status : {404, 500}) {
    auto page = Page::Html("<title>Strona serwera</title>błąd " + std::to_string(status));
    page.status = status;
    const auto path = "/blad-" + std::to_string(status);
    server.Put(path, page);

    VisitAfterAPage(server.Url(path));

    EXPECT_EQ(Title(), "Strona serwera") << status;
    EXPECT_EQ(PageText(), "błąd " + std::to_string(status));
  }
}

// Stopping a load, as the page's menu does, cancels it: the page stays, no error of ours.
TEST_F(LoadFailureTest, AStoppedLoadShowsNoPageOfOurs) {
  server.Put("/endless", Page::Endless("<title>Bez końca</title><p>Wczytuje się" + std::string(4096, '.')));
  Visit(server.Url("/endless"));
  ASSERT_TRUE(ServerSees("/endless"));
  ASSERT_TRUE(RunLoopUntil([&] { return Title() == "Bez końca"; }, 3s));

  webkit_web_view_stop_loading(ShownWebView());

  ASSERT_TRUE(LoadEnds());
  RunLoopFor(300ms);
  EXPECT_EQ(Title(), "Bez końca");
}

}  // namespace
}  // namespace webkit_tests
