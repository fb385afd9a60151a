// The SDL2 window backend (X11; XWayland works the same). What it supports:
//  [x] frameless windows, hidden at creation; skip-taskbar and topmost hints
//  [x] layered windows with per-pixel alpha: a depth-32 visual and an ARGB8888
//      window surface written directly; the constant opacity is multiplied in
//      while a compositor runs (_NET_WM_CM_S0 owned), otherwise the window
//      shows opaque and unfaded
//  [x] presents send only the areas asked for, on SDL's connection without a
//      round trip; the window surface keeps the whole picture for exposures
//  [x] pictures go through memory shared with the server: a memfd passed over
//      the connection (MIT-SHM 1.2), else a SysV segment once the server has
//      shown it reads it (its IPC namespace may not be ours), else through
//      the connection
//  [x] a flush only writes; what xcb reads on the way shows in its read count,
//      and the wait pumps instead of sleeping while that count has grown
//  [x] pop-ups: override-redirect windows; while one is shown the pointer is
//      grabbed on it (owner events), so a click outside the program reaches it
//  [x] focus handed back with SDL_SetWindowInputFocus (no window manager needed)
//  [x] global pointer from XQueryPointer (SDL's global state is stale during drags)
//  [x] mouse, wheel, keys (one function maps native keys to virtual keys),
//      typed text, desktop close, move and focus events
//  [x] colour cursors from pictures and the system cursors; the class icon as window icon
//  [x] clipboard text, text-input (IME) rectangle, display bounds and work area
//  [x] other threads interrupt the wait through an eventfd, never through the X server
//  [ ] window-manager hit-test dragging: drags run our own move and size loops
//
// Threads: as WindowBackend. The header names no SDL or X11 type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/window/window_backend.h"

namespace platform {

std::unique_ptr<WindowBackend> make_sdl2_backend();

// How the memory for pictures is offered to the server: as a file where it
// takes one, or only ever as a segment by id, as to a server that takes no
// files.
enum class SharedMemoryOffer { FileFirst, SegmentOnly };
std::unique_ptr<WindowBackend> make_sdl2_backend(SharedMemoryOffer offer);

// The memory shared with the X server for pictures on their way to it.
inline constexpr size_t kSharedPictureBytes = 2 * 1024 * 1024;

// Has SDL open the library it opens when it starts (libdbus) and connect to
// the session bus, ahead of the backend's start; names the cache folder of the
// compose table that SDL's video start reads (compose_cache.h). For the start
// of the program, before its other threads run: while a library is being
// opened, no other thread opens one or starts, and the environment is set.
// SDL keeps what an earlier call opened.
void prepare_sdl2_backend();

// The virtual key of an SDL key code (SDL_Keycode); 0 when it has none.
uint32_t virtual_key_from_sdl(int32_t keycode);

}  // namespace platform
