#pragma once
// Dialogs that record every box instead of showing it. WhileShown, when set, runs while a
// box is "open", as the user would take time to dismiss it (a test advances its clock there).

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Dialogs.h"

namespace testing_support {

enum class BoxKind { Message, Error };

struct Box {
  BoxKind kind = BoxKind::Message;
  std::string caption;
  std::string text;
  friend bool operator==(const Box&, const Box&) = default;
};

class RecordingDialogs : public platform::Dialogs {
 public:
  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;

  [[nodiscard]] const std::vector<Box>& Shown() const { return shown_; }
  [[nodiscard]] std::vector<std::string> Texts(BoxKind kind) const;

  std::function<void(const Box&)> WhileShown;

 private:
  void Record(const Box& box);
  std::vector<Box> shown_;
};

}  // namespace testing_support
