// What playing shows in the main window: fills playback's hooks from the
// main window's widgets, tray and taskbar, and the companion routines.
// Installed once at start-up on the UI thread.
#pragma once

void install_transport_hooks();
