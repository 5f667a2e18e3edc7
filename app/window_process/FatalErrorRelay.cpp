#include "app/window_process/FatalErrorRelay.h"

#include <glib.h>

#include <string>
#include <string_view>

namespace app {

namespace {

std::string_view FieldText(const GLogField& field) {
  const auto* text = static_cast<const char*>(field.value);
  if (text == nullptr) {
    return {};
  }
  return field.length < 0 ? std::string_view(text)
                          : std::string_view(text, static_cast<std::size_t>(field.length));
}

// GLib's default handler of g_log() passes a message on without its fatal flag; an error is
// always fatal.
bool Fatal(GLogLevelFlags level) { return (level & (G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL)) != 0; }

GLogWriterOutput WriteAndRelay(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer reports) {
  if (Fatal(level)) {
    std::string domain;
    std::string message;
    for (gsize i = 0; i < count; ++i) {
      const std::string_view key = fields[i].key;  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
      if (key == "GLIB_DOMAIN") {
        domain = FieldText(fields[i]);  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
      } else if (key == "MESSAGE") {
        message = FieldText(fields[i]);  // NOLINT(cppcoreguidelines-pro-bounds-pointer-arithmetic)
      }
    }
    static_cast<const keeper::ReportSender*>(reports)->Send(
        keeper::FatalError{domain.empty() ? message : domain + ": " + message});
  }
  return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

void RelayFatalErrors(const keeper::ReportSender& reports) {
  // GLib takes the data as a pointer that is not const; the writer only reads through it.
  g_log_set_writer_func(WriteAndRelay, const_cast<keeper::ReportSender*>(&reports), nullptr);  // NOLINT
}

}  // namespace app
