// The system clipboard as WideText's copy and paste see it: one Unicode text.
// The window system installs the real backend at start-up; tests install a
// fake. Without a backend, copying places nothing and pasting finds nothing.
// Thread-safe (the backend itself is called on the caller's thread).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Replaces the clipboard's contents with `text` (no NUL units inside).
    virtual void set_text(std::u16string_view text) = 0;
    // The clipboard's Unicode text, or nothing when it holds none.
    virtual std::optional<std::u16string> text() = 0;
};

// Installs the backend used from now on; nullptr removes it.
void set_clipboard_backend(std::shared_ptr<ClipboardBackend> backend);
std::shared_ptr<ClipboardBackend> clipboard_backend();
