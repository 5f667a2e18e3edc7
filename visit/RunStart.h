#pragma once
#include "visit/VisitControls.h"

namespace visit {

// The main window's creation handler: loads the link list, lists it in Memo1 and starts
// Timer1, or reports an empty list and closes the window.
void FormCreate(VisitControls& form);

}  // namespace visit
