#pragma once
// Sets LC_CTYPE for the life of the object and puts the previous one back.

#include <clocale>
#include <string>

namespace testing_support {

class LocaleScope {
 public:
  explicit LocaleScope(const char* locale) : saved_(std::setlocale(LC_CTYPE, nullptr)) {
    ok_ = std::setlocale(LC_CTYPE, locale) != nullptr;
  }
  ~LocaleScope() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;
  LocaleScope(LocaleScope&&) = delete;
  LocaleScope& operator=(LocaleScope&&) = delete;

  [[nodiscard]] bool Ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

}  // namespace testing_support
