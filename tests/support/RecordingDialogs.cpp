/*
 * Turns both kinds of box into entries of one list, in the order shown, for tests to compare.
 */
#include "support/RecordingDialogs.h"

#include <utility>

namespace testing_support {

void RecordingDialogs::ShowMessage(const std::string& caption, const std::string& text) {
  Record({BoxKind::Message, caption, text});
}

void RecordingDialogs::ShowError(const std::string& caption, const std::string& text) {
  Record({BoxKind::Error, caption, text});
}

void RecordingDialogs::Record(const Box& box) {
  // Stored before the hook runs, so the hook already finds this box in Shown().
  shown_.push_back(box);
  if (WhileShown) {
    WhileShown(box);
  }
}

std::vector<std::string> RecordingDialogs::Texts(BoxKind kind) const {
  std::vector<std::string> texts;
  for (const Box& box : shown_) {
    if (box.kind == kind) {
      texts.push_back(box.text);
    }
  }
  return texts;
}

}  // namespace testing_support
