/*
 * Words a launch problem in two ways, as a plain line and as Pango markup. The sandbox's problem
 * carries only `why`, so its notice is built in LocalPages. For other causes the Polish texts go
 * into the notice as they stand, already markup, and only the link is escaped here.
 */
#include "platform/webkit/LaunchProblem.h"

#include <glib.h>

#include <utility>

#include "platform/webkit/LocalPages.h"
#include "platform/webkit/WebAddress.h"

namespace platform {

LaunchProblem SandboxProblem(std::string why) { return {LaunchCause::Sandbox, std::move(why), {}, {}, {}}; }

std::string Reason(const LaunchProblem& problem) {
  return problem.remedy.empty() ? problem.why : problem.why + "; " + problem.remedy;
}

std::string LaunchNotice(const std::string& link, const LaunchProblem& problem) {
  if (problem.cause == LaunchCause::Sandbox) {
    // `why` is handed on unescaped, since NoSandboxNotice escapes it; done twice, "<" would show
    // as "&lt;".
    return NoSandboxNotice(link, problem.why);
  }
  return "<span size=\"x-large\" weight=\"bold\">Strony nie mogą być wyświetlone</span>\n\n"
         "Ta strona nie jest pokazana: <tt>" +
         MarkupLiteral(link) +
         "</tt>\n\n"
         "<b>Dlaczego:</b> proces strony nie może się teraz uruchomić, bo " +
         problem.polish_why +
         ".\n\n"
         "<b>Jak to naprawić:</b> " +
         problem.polish_remedy +
         ".\n\n"
         "Przegląd listy trwa dalej: następny adres spróbuje ponownie.";
}

std::string MarkupLiteral(const std::string& text) {
  const auto valid = ValidText(text);
  g_autofree char* escaped = g_markup_escape_text(valid.c_str(), static_cast<gssize>(valid.size()));
  return escaped;
}

}  // namespace platform
