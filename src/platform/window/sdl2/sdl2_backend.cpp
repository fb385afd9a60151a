// The SDL2 backend is being written; until it lands the default window
// system does not start (start_default_window_system returns false).
#include "platform/window/window_backend.h"

namespace platform {

std::unique_ptr<WindowBackend> make_sdl2_backend() { return nullptr; }

}  // namespace platform
