// Detached worker threads. A worker never touches windows or widgets: it
// hands plain records to the UI thread.
#pragma once

#include <functional>

namespace platform {

// Starts `work` on a new detached thread; false when no thread could be made.
bool start_detached_thread(std::function<void()> work);

}  // namespace platform
