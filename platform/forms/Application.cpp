#include "platform/forms/Application.h"

#include <exception>
#include <iostream>
#include <string_view>
#include <utility>

#include "platform/runtime/LetterCase.h"
#include "platform/runtime/LocaleText.h"

namespace platform {

TApplication::TApplication(Clock& clock, Dialogs& dialogs, std::string title)
    : clock_(clock), dialogs_(dialogs), title_(std::move(title)) {}

void TApplication::ShowMessage(const std::string& text) const { dialogs_.ShowMessage(title_, text); }

void TApplication::ShowException(const std::string& message) const {
  dialogs_.ShowError(title_, ErrorBoxText(message));
}

namespace {

// Only std::exception and its subclasses stop here; anything else thrown, or an error raised by
// report itself, passes on to the caller.
bool Run(const std::function<void()>& handler, const std::function<void(const std::string&)>& report) {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    report(error.what());
  }
  return false;
}

}  // namespace

bool TApplication::Deliver(const std::function<void()>& handler) const {
  return Run(handler, [this](const std::string& message) { ShowException(message); });
}

bool TApplication::DeliverToStandardError(const std::function<void()>& handler) const {
  return Run(handler, [this](const std::string& message) {
    std::cerr << title_ << ": " << ErrorBoxText(message) << std::endl;
  });
}

std::string TitleFromExecutableName(const std::string& executable_path) {
  const auto slash = executable_path.find_last_of('/');
  std::string name = slash == std::string::npos ? executable_path : executable_path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  if (ToUtf8(name, "UTF-8") != name) {
    // Not UTF-8: the name's bytes are 8-bit text, read as the link list's are.
    name = ToUtf8(name, EightBitCodeset().c_str());
  }
  const std::size_t first = FirstCharacterLength(name);
  return name.substr(0, first) + LowerCase(std::string_view(name).substr(first));
}

std::string ErrorBoxText(const std::string& message) {
  // Compared as unsigned, UTF-8 bytes from 0x80 up sort after ".", so a final accented letter gets
  // a full stop too. "Why?" becomes "Why?.", while "Stop!" stays as it is.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    return message + ".";
  }
  return message;
}

}  // namespace platform
