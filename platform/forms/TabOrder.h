#pragma once
// The order in which Tab moves the keyboard focus through a form's controls: within each
// parent, the children by their tab order (creation order between equals); a control that
// holds others takes its place in its parent's order, and Tab goes through its children
// there.

#include <vector>

#include "platform/forms/Form.h"

namespace platform {

// The children of `parent` (null: the form itself) that Tab visits, in order: tab stops,
// and controls holding tab stops.
[[nodiscard]] std::vector<TControl*> TabOrderWithin(const TForm& form, const TControl* parent);

// Every tab stop of the form, in the order Tab reaches them from the start.
[[nodiscard]] std::vector<TControl*> TabSequence(const TForm& form);

}  // namespace platform
