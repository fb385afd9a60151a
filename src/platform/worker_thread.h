// Detached worker threads. A worker never touches windows or widgets: it
// hands plain records to the UI thread.
#pragma once

#include <chrono>
#include <functional>

namespace platform {

// Starts `work` on a new detached thread; false when no thread could be made.
bool start_detached_thread(std::function<void()> work);

// Waits until every worker start_detached_thread started has returned, at
// most `timeout` of real time; true when none runs. Before the process ends,
// so that no worker is still inside a library while its globals are torn down.
bool wait_for_detached_threads(std::chrono::milliseconds timeout);

// Starts `work` on a new detached thread that wait_for_detached_threads does
// not wait for: for a call that cannot be interrupted (a companion routine,
// a stream being opened) and that touches nothing the exit closes, so that
// it never holds the exit. false when no thread could be made.
bool start_unawaited_thread(std::function<void()> work);

}  // namespace platform
