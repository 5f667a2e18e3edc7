#pragma once
// The locales a program may be started in, from an autostart entry with LANG unset to a
// desktop's UTF-8 and an 8-bit Polish locale, as a table for tests of what depends on them.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <optional>
#include <string>

#include "support/LocaleScope.h"
#include "support/ScratchFolder.h"

namespace testing_support {

// The Polish locale in ISO-8859-2, made by localedef (Debian package locales) in a folder of
// its own, for setlocale to find there through LOCPATH; where localedef is missing or fails,
// the folder stays empty.
class GeneratedLocale {
 public:
  static constexpr const char* kName = "pl_PL.ISO-8859-2";

  GeneratedLocale() {
    const std::string output = folder_.File(kName);
    const std::array<const char*, 7> argv = {"localedef",  "-i",           "pl_PL", "-f",
                                             "ISO-8859-2", output.c_str(), nullptr};
    posix_spawn_file_actions_t quiet{};
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): posix_spawnp takes char* const[]
    const bool spawned = ::posix_spawnp(&child, "localedef", &quiet, nullptr,
                                        const_cast<char* const*>(argv.data()), environ) == 0;
    ::posix_spawn_file_actions_destroy(&quiet);
    if (spawned) {
      ::waitpid(child, nullptr, 0);
    }
  }

  [[nodiscard]] std::string Folder() const { return folder_.Path().string(); }

  // Made once for the test binary.
  static const GeneratedLocale& Polish8Bit() {
    static const GeneratedLocale locale;
    return locale;
  }

 private:
  ScratchFolder folder_;
};

struct StartLocale {
  const char* name;
  const char* lang;  // nullptr: LANG unset
  bool polish_8bit;  // LANG names the generated ISO-8859-2 locale
};

inline void PrintTo(const StartLocale& locale, std::ostream* out) { *out << locale.name; }

// Every start but the last reads a list that is no UTF-8 as Windows-1250.
inline const std::array<StartLocale, 6> kStartLocales = {{
    {"LangUnset", nullptr, false},
    {"C", "C", false},
    {"POSIX", "POSIX", false},
    {"NotInstalled", "xx_PL.UTF-8", false},  // setlocale fails and leaves the C locale
    {"Utf8", "C.UTF-8", false},
    {"Iso8859_2", GeneratedLocale::kName, true},
}};

// LC_CTYPE as a program started in that locale, with LC_ALL and LC_CTYPE unset, takes it
// with setlocale(LC_CTYPE, ""); all is put back at the end. Ok() is false only where the
// 8-bit locale could not be made (see GeneratedLocale).
class StartedIn {
 public:
  explicit StartedIn(const StartLocale& locale)
      : locale_path_("LOCPATH",
                     locale.polish_8bit ? GeneratedLocale::Polish8Bit().Folder().c_str() : nullptr),
        lang_("LANG", locale.lang) {
    const bool taken = std::setlocale(LC_CTYPE, "") != nullptr;
    ok_ = !locale.polish_8bit || taken;
  }

  [[nodiscard]] bool Ok() const { return ok_; }
  static constexpr const char* kMissing =
      "no pl_PL.ISO-8859-2 locale: localedef (Debian package locales) could not make it";

 private:
  EnvironmentScope all_{"LC_ALL", nullptr};
  EnvironmentScope ctype_{"LC_CTYPE", nullptr};
  EnvironmentScope locale_path_;
  EnvironmentScope lang_;
  LocaleScope restored_{"C"};  // the C locale of a program's start; the previous one comes back first
  bool ok_ = false;
};

}  // namespace testing_support
