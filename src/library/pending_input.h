// Keeps the interface alive inside long loops over songs, files or rows.
// Threads: any; off the UI thread it does nothing (only the UI thread may
// dispatch its windows' messages).
#pragma once

// When mouse or keyboard input waits, dispatches the messages waiting in the
// UI thread's queue; otherwise returns at once.
void pump_pending_input();
