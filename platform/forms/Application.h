#pragma once
// TApplication: what the program's handlers share: the clock timers run on, the modal
// boxes, the application's title, and the error box path that reports an error a handler
// raised and did not handle. The entry owns one; a test owns one with test doubles.

#include <functional>
#include <string>

#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"

namespace platform {

class TApplication {
 public:
  TApplication(Clock& clock, Dialogs& dialogs, std::string title);

  [[nodiscard]] Clock& GetClock() const { return clock_; }
  [[nodiscard]] const std::string& Title() const { return title_; }

  void ShowMessage(const std::string& text) const;
  // Shows an error's message in the error box, with a full stop added when its last
  // character sorts after ".".
  void ShowException(const std::string& message) const;

  // Runs an event handler; an error it raises ends it there and reaches the error box.
  // Returns false when the handler raised an error.
  bool Deliver(const std::function<void()>& handler) const;
  // As Deliver, for a moment no box may be shown: the error goes to standard error,
  // after the application's title.
  bool DeliverToStandardError(const std::function<void()>& handler) const;

 private:
  Clock& clock_;
  Dialogs& dialogs_;
  std::string title_;
};

// The default title: the executable's file name up to its first dot, every letter after
// the first in lower case ("/opt/PROJECT1.exe" gives "Project1", "PRZEGLĄDARKA" gives
// "Przeglądarka"). A name that is not UTF-8 is 8-bit text in the character set the link
// list's 8-bit text is read in (Windows-1250 unless the locale has one of its own), so
// the caption is always text a window can show.
[[nodiscard]] std::string TitleFromExecutableName(const std::string& executable_path);

// The full stop rule of the error box.
[[nodiscard]] std::string ErrorBoxText(const std::string& message);

}  // namespace platform
