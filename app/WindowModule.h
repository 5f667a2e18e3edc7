#pragma once
// The window's code is a module of its own, which the window's process loads after the
// keeper has forked it. WebKit's libraries start a thread as they are loaded (the
// JavaScript engine's memory scavenger, WebKitGTK 2.50.6), before any code of the
// program runs: a keeper linked with them would fork a process with threads, leaving the
// child a scavenger that is gone and a heap lock it may have held, and that thread would
// take the session's signals with a mask of its own. So the keeper's executable links no
// toolkit and starts in a millisecond; the module is carried inside it, so that the
// program stays one file, and is loaded from memory.

#include <string>

#include "keeper/Keeper.h"

namespace app {

// Loads the module and runs the window's process in it; the exit status.
int RunWindowModule(const keeper::WindowStart& start);

// Loads the module and shows the box with `text` in it.
void TellWhyInModule(const std::string& title, const std::string& text);

}  // namespace app
