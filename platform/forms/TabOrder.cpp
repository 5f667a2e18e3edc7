/*
 * Flattens the form's control tree into the order of focus by a depth-first walk. AppendTabStops
 * takes one level from TabOrderWithin, adds each tab stop and then descends into it;
 * TabOrderWithin in turn drops the controls for which HoldsTabStop, running the same walk below
 * them, finds nothing. The recursion ends at controls without children, so the parent links must
 * not form a cycle.
 */
#include "platform/forms/TabOrder.h"

#include <algorithm>

namespace platform {

namespace {

std::vector<TControl*> ChildrenOf(const TForm& form, const TControl* parent) {
  std::vector<TControl*> children;
  for (TControl* control : form.Controls()) {
    if (control->Parent() == parent) {
      children.push_back(control);
    }
  }
  return children;
}

void AppendTabStops(const TForm& form, const TControl* parent, std::vector<TControl*>& sequence) {
  for (TControl* control : TabOrderWithin(form, parent)) {
    if (control->TabStop()) {
      sequence.push_back(control);
    }
    AppendTabStops(form, control, sequence);
  }
}

bool HoldsTabStop(const TForm& form, const TControl& control) {
  std::vector<TControl*> inside;
  AppendTabStops(form, &control, inside);
  return !inside.empty();
}

}  // namespace

std::vector<TControl*> TabOrderWithin(const TForm& form, const TControl* parent) {
  std::vector<TControl*> order = ChildrenOf(form, parent);
  std::erase_if(
      order, [&](const TControl* control) { return !control->TabStop() && !HoldsTabStop(form, *control); });
  // Stable, so equal tab orders keep their sequence from form.Controls(): orders 2, 1, 1 come out
  // as the second, third and first control.
  std::stable_sort(order.begin(), order.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
  return order;
}

std::vector<TControl*> TabSequence(const TForm& form) {
  std::vector<TControl*> sequence;
  AppendTabStops(form, nullptr, sequence);
  return sequence;
}

}  // namespace platform
