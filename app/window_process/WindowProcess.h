#pragma once
// The module the window's process loads (app/WindowModule.h says why it is one): its two
// entries, with C names and plain arguments, as the executable looks them up.

extern "C" {

// Starts GTK, creates the main window, resumed where the step record `resume` says (empty
// on the first start), and runs the main loop until the window has closed. Tells the
// keeper each step and the engine's fatal error through `channel`, which stays open until
// this returns; `keeper` is the keeper's process id. Returns the exit status.
int Project1WindowProcess(int channel, const char* resume, int keeper);

// The error box with `text`, where there is a desktop to show it on.
void Project1TellWhy(const char* title, const char* text);
}
