// The main window's button in the taskbar or dock: playback progress and
// state, the thumbnail tooltip, the thumbnail clip and a three-button
// thumbnail toolbar.
//
// On Linux:
// - progress state and value go out as the launcher-entry signal
//   (com.canonical.Unity.LauncherEntry), which docks and task managers draw
//   as a bar over the button; states it cannot draw map to the nearest
//   (launcher_progress_for);
// - the thumbnail tooltip becomes the window's tooltip text through the
//   tooltip sink, as no Linux shell shows thumbnail previews;
// - the thumbnail clip and toolbar buttons have no counterpart: they are
//   kept and reported as done, and no click ever comes back.
// Without a session bus init fails and every operation returns false.
// UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/desktop/desktop_bus.h"
#include "platform/desktop/icon_pixmap.h"
#include "platform/desktop/launcher_entry.h"

// The progress states of the button, as the program passes them.
enum class ProgressState : int32_t { None = 0, Indeterminate = 1, Normal = 2, Error = 4, Paused = 8 };

struct ThumbButton {
    int32_t id = 0;
    platform::IconPixmap icon;
    std::u16string tip;  // at most thumb_tip_max_units
};

struct ThumbnailClip {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const ThumbnailClip&) const = default;
};

class TaskbarButton {
public:
    static constexpr size_t thumb_tip_max_units = 259;
    static constexpr uint32_t command_message = 273;
    static constexpr int32_t thumb_button_clicked = 0x1800;

    // Without a bus the button uses the process's session bus.
    TaskbarButton();
    explicit TaskbarButton(std::shared_ptr<platform::DesktopBus> bus);
    // A copy drives the same button and shares the once-only state.
    TaskbarButton(const TaskbarButton&) = default;
    TaskbarButton& operator=(const TaskbarButton&) = default;

    // Nothing to give back on this platform; the button stays ready.
    void release() {}
    TaskbarButton clone() const { return *this; }

    bool is_ready() const;
    // Once per button and its copies; false when it was done or no bus answers.
    bool init(int32_t window);
    bool set_progress_state(int32_t state);
    bool set_progress_value(int32_t completed, int32_t total);
    bool set_thumbnail_tooltip(std::string_view text);
    bool set_thumbnail_clip(int32_t bottom, int32_t right, int32_t top = 0, int32_t left = 0);
    bool add_thumb_buttons(platform::IconPixmap icon1, platform::IconPixmap icon2, platform::IconPixmap icon3,
                           std::string_view tip1 = {}, std::string_view tip2 = {}, std::string_view tip3 = {});
    // Kept only when the button is ready.
    void set_event_proc(std::function<void(int32_t button_id)> event_proc);
    bool update_thumb_button(int32_t id, platform::IconPixmap icon, std::string_view tip);

    // Hook for the window's procedure: reports thumbnail-toolbar clicks; the
    // window handles every message as usual afterwards.
    void taskbar_window_proc(int32_t window, uint32_t message, int32_t wparam, int32_t lparam);

    int32_t window() const { return window_; }
    int32_t progress_state() const;
    const std::u16string& thumbnail_tooltip() const;
    const ThumbnailClip& thumbnail_clip() const;
    const std::array<ThumbButton, 3>& thumb_buttons() const;

    // Where the thumbnail tooltip goes: the window system sets the window's
    // tooltip text here (an empty text removes it).
    void set_tooltip_sink(std::function<void(int32_t window, std::u16string_view text)> sink);

private:
    struct Shared;

    // Docks are not asked; what they do with the signal is not known.
    void update_launcher();

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<platform::LauncherEntry> launcher_;
    int32_t window_ = 0;
};

// UTF-16LE bytes of GB18030 text with a terminating zero unit; empty text
// gives empty bytes.
std::string utf16_of(std::string_view text);

// What a dock can show for a progress state and value: states it cannot
// draw (paused, error, indeterminate) keep the bar visible, an error also
// asks for attention; values are clamped to 0 <= done <= total.
platform::LauncherProgress launcher_progress_for(int32_t state, int64_t completed, int64_t total);
