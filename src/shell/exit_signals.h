// SIGTERM, SIGINT and SIGHUP end the program the way the user does: the
// handler only wakes the UI loop, where `on_signal` runs (the exit road).
// UI thread, once the window system runs.
#pragma once

#include <functional>

bool route_exit_signals(std::function<void()> on_signal);
// Back to before route_exit_signals: the signals' default actions again.
void unroute_exit_signals();
