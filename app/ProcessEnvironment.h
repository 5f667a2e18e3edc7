#pragma once
// What the whole process, and every process it starts, is to run with: set first in the window's process,
// before GTK or WebKit reads its environment and before any other thread starts. The engine's
// tests start their toolkit through the same function.

#include "app/ClassicScrollBars.h"
#include "app/NoDmaBufRenderer.h"

namespace app {

inline void SetProcessEnvironment() {
  UseClassicScrollBars();
  SwitchOffDmaBufRenderer();
}

}  // namespace app
