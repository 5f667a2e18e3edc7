#pragma once
#include "visit/VisitControls.h"

namespace visit {

// One tick of Timer1: show the next link and set the wait before the following one, or
// end the run after the last link.
void Timer1Timer(VisitControls& form);

// The speed-up command: every later wait is 5 s, and the next tick comes 10 ms from now.
void Button1Click(VisitControls& form);

}  // namespace visit
