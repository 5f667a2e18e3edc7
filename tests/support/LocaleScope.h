#pragma once
// Sets LC_CTYPE (or another category) for the life of the object and puts the previous one
// back; and the same for one environment variable.

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class LocaleScope {
 public:
  explicit LocaleScope(const char* locale, int category = LC_CTYPE)
      : category_(category), saved_(std::setlocale(category, nullptr)) {
    ok_ = std::setlocale(category, locale) != nullptr;
  }
  ~LocaleScope() { std::setlocale(category_, saved_.c_str()); }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;
  LocaleScope(LocaleScope&&) = delete;
  LocaleScope& operator=(LocaleScope&&) = delete;

  [[nodiscard]] bool Ok() const { return ok_; }

 private:
  int category_;
  std::string saved_;
  bool ok_ = false;
};

// One environment variable set, or unset when value is null, for the life of the object.
class EnvironmentScope {
 public:
  EnvironmentScope(const char* name, const char* value) : name_(name) {
    if (const char* before = std::getenv(name)) {
      saved_ = before;
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvironmentScope() {
    if (saved_) {
      ::setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;
  EnvironmentScope(EnvironmentScope&&) = delete;
  EnvironmentScope& operator=(EnvironmentScope&&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

}  // namespace testing_support
