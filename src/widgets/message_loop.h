// The program's message pump: the main loop of the whole application runs
// it once the main window is up, and nested loops (the message box) run
// inside it. UI thread only.
#pragma once

#include <cstdint>

// Gets, translates and dispatches the calling thread's messages until the
// quit message of this loop level; returns the quit's code (its wParam). A
// quit ends the innermost running level that takes quits.
int32_t run_message_loop();
