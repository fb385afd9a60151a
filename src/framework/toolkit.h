// Toolkit start-up: one call, before any window or widget exists, starts the
// drawing and window layer, loads the skin package's shared pictures,
// registers the repaint message and the window class, chooses the fonts and
// defaults, and loads the skinned cursors. Also the window-class
// registration every skinned window uses. UI thread; the globals are only
// read once start-up is over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/wide_text.h"
#include "platform/graphics/blit.h"
#include "platform/window/window_system.h"

using WindowProcRoutine = intptr_t (*)(platform::WindowId, uint32_t, uintptr_t, intptr_t);
using AlphaBlendRoutine = bool (*)(platform::Surface&, const platform::PixelRect&, const platform::Surface&,
                                   const platform::PixelRect&, uint8_t, platform::BlendAlpha);

inline constexpr const char* kToolkitClassName = "QK.WindowClass.Window";

extern uintptr_t gdiplus_token;            // non-zero once the drawing and window layer runs
extern uint32_t update_rect_message;       // "Msg_WM_UPDATERECT"
extern WindowProcRoutine def_window_proc_ptr;
extern AlphaBlendRoutine alpha_blend_ptr;

// What finishes a window system start begun by begin_gdiplus.
using FinishGdiplus = std::function<uintptr_t()>;

// The steps of init_toolkit, replaceable for tests; each defaults to the real
// one, but for the caller's own work while the window system starts (none).
struct ToolkitStartSteps {
    std::function<FinishGdiplus()> begin_gdiplus;
    std::function<void()> while_window_system_starts;
    std::function<void(std::string_view package_path)> load_shared_skin_images;
    std::function<void()> register_update_message;
    std::function<void()> resolve_entry_points;
    std::function<void()> register_toolkit_class;
    std::function<void(const std::optional<std::string>& font_bytes, const std::optional<std::string>& font_file,
                       const std::optional<WideText>& family)>
        init_fonts;
    std::function<void(std::string_view folder)> extract_cursor_files;
    std::function<void()> load_cursors;
};
ToolkitStartSteps real_toolkit_start_steps();

// Texts are GB18030 bytes. An omitted cursor flag counts as true; a given
// false loads no cursors. No step's failure stops the later ones. The window
// system starts on a thread of its own, and the shared pictures load on
// another; meanwhile the calling thread chooses the fonts, does the caller's
// own work and, once the package is loaded, writes the cursor files: none of
// it needs a window. The rest waits for the window system.
void init_toolkit(std::string_view skin_package_path, const std::optional<std::string>& font_bytes = std::nullopt,
                  const std::optional<std::string>& font_file = std::nullopt,
                  const std::optional<std::string>& family = std::nullopt,
                  std::optional<bool> load_cursors = std::nullopt,
                  const ToolkitStartSteps& steps = real_toolkit_start_steps());

// Begins the window system's start on a thread of its own, unless one runs:
// what it gives waits for the start, makes the calling thread the UI thread
// and links the clipboard to the window system.
FinishGdiplus begin_gdiplus();
// Both halves at once.
uintptr_t start_gdiplus();
void register_update_message();
void resolve_entry_points();
void register_toolkit_class();
// Registers a class with double clicks, the program icon and the arrow
// cursor; false when the name is taken (nobody minds).
bool register_window_class(std::string_view class_name);

// Drops one reference to a shared object; returns how many remain.
template <class T>
long release_com_object(std::shared_ptr<T>& object) {
    const long remaining = object ? object.use_count() - 1 : 0;
    object.reset();
    return remaining;
}
