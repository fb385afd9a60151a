// Backing a large fresh block with memory in one go. Filling such a block
// page by page takes a page fault per page, which under virtualisation
// costs far more than the filling itself; one request for the whole range
// costs a small part of that. Any thread.
#pragma once

#include <cstddef>

namespace platform {

// Backs the whole pages inside [data, data + bytes) with writable memory now,
// leaving their contents as they are. Only a hint: where the system cannot,
// the pages are backed as they are first written, as always.
void back_pages_now(void* data, size_t bytes);

}  // namespace platform
