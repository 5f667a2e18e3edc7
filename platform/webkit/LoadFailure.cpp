#include "platform/webkit/LoadFailure.h"

#include <libsoup/soup.h>

#include <array>

#include "platform/webkit/LocalPages.h"

namespace platform {

namespace {

struct Described {
  GQuark (*domain)();
  int code;
  const char* headline;
  const char* explanation;
};

constexpr const char* kNoServer = "Pod tym adresem żaden serwer nie przyjmuje połączeń.";
constexpr const char* kNoName = "Nie ma serwera o takiej nazwie albo nie można jej teraz sprawdzić.";
constexpr const char* kNotTrusted =
    "Strona ma certyfikat, którego przeglądarka nie uznaje, więc nie wczytuje jej, by nie pokazać "
    "podrobionej strony.";
constexpr const char* kNoNetwork = "Komputer nie może teraz połączyć się z tym serwerem.";
constexpr const char* kCutOff = "Serwer zerwał połączenie, zanim wysłał stronę.";
constexpr const char* kGarbled = "Serwer odpowiedział w sposób, którego przeglądarka nie rozumie.";

const std::array kDescribed{
    Described{g_io_error_quark, G_IO_ERROR_CONNECTION_REFUSED, "Serwer nie odpowiada", kNoServer},
    Described{g_io_error_quark, G_IO_ERROR_TIMED_OUT, "Serwer nie odpowiada",
              "Serwer zbyt długo nie odpowiadał i przeglądarka przestała czekać."},
    Described{g_io_error_quark, G_IO_ERROR_HOST_NOT_FOUND, "Nie znaleziono adresu", kNoName},
    Described{g_resolver_error_quark, G_RESOLVER_ERROR_NOT_FOUND, "Nie znaleziono adresu", kNoName},
    Described{g_resolver_error_quark, G_RESOLVER_ERROR_TEMPORARY_FAILURE, "Nie znaleziono adresu", kNoName},
    Described{g_io_error_quark, G_IO_ERROR_NETWORK_UNREACHABLE, "Brak połączenia z siecią", kNoNetwork},
    Described{g_io_error_quark, G_IO_ERROR_HOST_UNREACHABLE, "Serwer jest nieosiągalny", kNoNetwork},
    Described{g_io_error_quark, G_IO_ERROR_CONNECTION_CLOSED, "Serwer przerwał połączenie", kCutOff},
    Described{g_io_error_quark, G_IO_ERROR_BROKEN_PIPE, "Serwer przerwał połączenie", kCutOff},
    Described{g_io_error_quark, G_IO_ERROR_PROXY_FAILED, "Serwer pośredniczący nie działa",
              "Połączenie ze stroną idzie przez serwer pośredniczący (proxy), który nie odpowiada."},
    Described{g_tls_error_quark, G_TLS_ERROR_BAD_CERTIFICATE, "Certyfikat serwera nie jest zaufany",
              kNotTrusted},
    Described{g_tls_error_quark, G_TLS_ERROR_HANDSHAKE, "Nie udało się nawiązać bezpiecznego połączenia",
              "Serwer i przeglądarka nie uzgodniły szyfrowanego połączenia."},
    Described{g_tls_error_quark, G_TLS_ERROR_NOT_TLS, "Nie udało się nawiązać bezpiecznego połączenia",
              "Adres zaczyna się od https://, ale serwer nie mówi językiem bezpiecznych połączeń."},
    Described{soup_session_error_quark, SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS, "Zbyt wiele przekierowań",
              "Serwer odsyła przeglądarkę pod kolejne adresy bez końca."},
    Described{soup_session_error_quark, SOUP_SESSION_ERROR_PARSING, "Niezrozumiała odpowiedź serwera",
              kGarbled},
    Described{soup_session_error_quark, SOUP_SESSION_ERROR_ENCODING, "Niezrozumiała odpowiedź serwera",
              kGarbled},
    Described{webkit_network_error_quark, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, "Nieznany rodzaj adresu",
              "Przeglądarka nie umie otwierać adresów tego rodzaju."},
    Described{webkit_network_error_quark, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, "Nie ma takiego pliku",
              "Plik, który wskazuje adres, nie istnieje."},
    Described{webkit_policy_error_quark, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE,
              "Tego pliku nie można pokazać",
              "Pod tym adresem jest plik, którego przeglądarka nie wyświetla."},
    Described{webkit_policy_error_quark, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT,
              "Ten port jest zablokowany",
              "Przeglądarka nie łączy się z tym portem, bo służy on innym usługom."},
};

// A load the next one replaced, a response refused as a download, media handed to a player.
bool ShowsNoPage(GQuark domain, int code) {
  return (domain == WEBKIT_NETWORK_ERROR && code == WEBKIT_NETWORK_ERROR_CANCELLED) ||
         (domain == WEBKIT_POLICY_ERROR &&
          code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
         (domain == WEBKIT_PLUGIN_ERROR && code == WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD);
}

}  // namespace

std::optional<LoadFailureText> DescribeLoadFailure(GQuark domain, int code) {
  if (ShowsNoPage(domain, code)) {
    return std::nullopt;
  }
  for (const auto& described : kDescribed) {
    if (described.domain() == domain && described.code == code) {
      return LoadFailureText{described.headline, described.explanation};
    }
  }
  return LoadFailureText{"Strony nie udało się wczytać", "Przeglądarka nie dostała tej strony od serwera."};
}

bool ShowLoadFailure(WebKitWebView* view, const char* uri, const GError* error) {
  const auto text = DescribeLoadFailure(error->domain, error->code);
  if (!text) {
    return false;
  }
  const auto page = LoadFailedPage(uri ? uri : "", text->headline, text->explanation, error->message);
  // The same load path as any page: the view reports its progress and end as usual.
  webkit_web_view_load_alternate_html(view, page.c_str(), uri, nullptr);
  return true;
}

}  // namespace platform
