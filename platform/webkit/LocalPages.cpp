/*
 * Decides what the view loads for a link, and builds the texts shown where there is no page to
 * load. A link either passes the checks and becomes an escaped address, or becomes an HTML page
 * packed into a data: address. Both HTML pages and the Pango notice take plain text and escape it
 * as they put it in, so callers must not escape it first.
 */
#include "platform/webkit/LocalPages.h"

#include <glib.h>

#include <string>

#include "platform/webkit/RefusedPorts.h"
#include "platform/webkit/WebAddress.h"

namespace platform {

namespace {

// The text as it stands, whatever characters of markup it holds.
std::string Literal(const std::string& text) {
  const auto valid = ValidText(text);
  g_autofree char* escaped = g_markup_escape_text(valid.c_str(), static_cast<gssize>(valid.size()));
  return escaped;
}

// A page of ours about `link`: what the user reads first, why, and the details below.
std::string OwnPage(const std::string& title, const std::string& headline, const std::string& link,
                    const std::string& explanation, const std::string& details) {
  // Every argument is escaped here, so a link holding "<b>" is shown as those three characters and
  // cannot add elements to the page. Markup passed in `explanation` would be shown as text too.
  return R"(<!doctype html><html lang="pl"><head><meta charset="utf-8"><title>)" + Literal(title) +
         R"(</title></head><body style="font-family: sans-serif; margin: 2em"><h1>)" + Literal(headline) +
         "</h1><p><code>" + Literal(link) + "</code></p><p>" + Literal(explanation) +
         " Następny adres z listy pojawi się w swoim czasie.</p><p><small>" + Literal(details) +
         "</small></p></body></html>";
}

std::string NotAnAddressPage(const std::string& link, const std::string& why) {
  return OwnPage("To nie jest adres strony", "Tego adresu nie można otworzyć", link,
                 "To nie jest adres strony internetowej, więc przeglądarka go nie wczytuje.",
                 "Powód: " + why);
}

// WebKit would show an empty page in its place, and say nothing.
std::string RefusedPortPage(const std::string& link, int port) {
  const auto number = std::to_string(port);
  return OwnPage("Ten port jest zablokowany", "Ten port jest zablokowany", link,
                 "Przeglądarka nie otwiera stron na porcie " + number +
                     ", bo należy on do innych usług niż strony internetowe, a strona mogłaby przez niego do "
                     "nich sięgnąć.",
                 "Szczegóły: port " + number +
                     " jest na liście portów, których przeglądarki nie otwierają (standard Fetch).");
}

// The view loads the page as any other address, and it reaches nothing outside.
std::string AsDataAddress(const std::string& html) {
  // All but unreserved characters are escaped. An apostrophe in the link is "&#39;" in the HTML by
  // now, and its bare "#" would end the data and begin a fragment; as "%23" it stays. With FALSE,
  // Polish letters go as their UTF-8 bytes ("ś" as "%C5%9B"), which the charset named in the
  // address reads back.
  g_autofree char* escaped = g_uri_escape_string(html.c_str(), nullptr, FALSE);
  return std::string("data:text/html;charset=utf-8,") + escaped;
}

}  // namespace

// The checks read the address with its scheme added, while the pages quote `link` as it was given.
// The order matters: a blank link leaves first, and the port is looked at only once the text has
// passed as a web address. Escaping comes last, for the address that is really loaded.
std::string AddressToShow(const std::string& link) {
  const auto address = WithDefaultScheme(link);
  if (address.empty()) {
    return "about:blank";
  }
  if (const auto why = WhyNotAWebAddress(address)) {
    return AsDataAddress(NotAnAddressPage(link, *why));
  }
  if (const auto port = RefusedPort(address)) {
    return AsDataAddress(RefusedPortPage(link, *port));
  }
  return Escaped(address);
}

std::string LoadFailedPage(const std::string& link, const std::string& headline,
                           const std::string& explanation, const std::string& technical) {
  // The headline serves as the title too. This gives bare HTML, not a data: address as
  // AddressToShow does.
  return OwnPage(headline, headline, link, explanation, "Szczegóły: " + technical);
}

// Pango markup, not HTML: a stray "&" or "<" in the link or in `why` would make the whole text
// fail to parse, so both are escaped.
std::string NoSandboxNotice(const std::string& link, const std::string& why) {
  return "<span size=\"x-large\" weight=\"bold\">Strony nie mogą być wyświetlone</span>\n\n"
         "Ta strona nie jest pokazana: <tt>" +
         Literal(link) +
         "</tt>\n\n"
         "<b>Dlaczego:</b> program pokazuje strony tylko w piaskownicy bubblewrap, która oddziela je od "
         "systemu, a na tym komputerze piaskownica nie może się uruchomić (" +
         Literal(why) +
         ").\n\n"
         "<b>Jak to naprawić:</b> zainstaluj pakiety <tt>bubblewrap</tt> i <tt>xdg-dbus-proxy</tt> i pozwól "
         "zwykłym użytkownikom tworzyć przestrzenie nazw użytkownika: w Ubuntu 24.04 "
         "<tt>sudo sysctl kernel.apparmor_restrict_unprivileged_userns=0</tt>; w kontenerze uruchom go z "
         "<tt>--security-opt seccomp=unconfined --cap-add SYS_ADMIN</tt>. Na własne ryzyko zmienna "
         "środowiskowa <tt>WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1</tt> wyłącza piaskownicę. Potem "
         "uruchom program ponownie.\n\n"
         "Przegląd listy trwa dalej: kolejne adresy mijają w swoim czasie.";
}

}  // namespace platform
