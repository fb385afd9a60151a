// Handing the heap's free pages back to the system. After a burst of
// short-lived allocations (start-up, the splash's frames) the allocator keeps
// the freed pages, and they go on counting as the program's memory.
#pragma once

namespace platform {

void release_free_memory();

}  // namespace platform
