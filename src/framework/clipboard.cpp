#include "framework/clipboard.h"

#include <mutex>

namespace {

struct ClipboardSlot {
    std::mutex lock;
    std::shared_ptr<ClipboardBackend> backend;
};

ClipboardSlot& slot() {
    static ClipboardSlot s;
    return s;
}

}  // namespace

void set_clipboard_backend(std::shared_ptr<ClipboardBackend> backend) {
    std::lock_guard guard(slot().lock);
    slot().backend = std::move(backend);
}

std::shared_ptr<ClipboardBackend> clipboard_backend() {
    std::lock_guard guard(slot().lock);
    return slot().backend;
}
