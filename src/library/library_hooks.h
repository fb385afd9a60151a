// The calls the song library makes upward or sideways: into the song-list
// control (connect_song_list_hooks fills those), the greeting panel and
// playback (built above this library), the message box, the tray's
// balloons, and the UI thread's queue. The shell installs them once at
// start-up on the UI thread, before any worker starts; tests install
// doubles. An empty hook does nothing (a message box that is not there
// answers 0).
//
// Threads: install on the UI thread; the hooks themselves are called on the
// UI thread only, except post_to_ui_thread, which any thread may call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct LibraryHooks {
    // SongListView on song_list. Texts are GB18030.
    std::function<int32_t(const std::string& name)> find_group;  // 1-based group, 0 = none
    std::function<void(const std::string& table)> add_group;
    std::function<void()> refresh;
    std::function<void(int32_t group, const std::string& name)> rename_group;
    // control_playback(PlaybackCommand::Stop): the song list stops the row it removes.
    std::function<void()> stop_playback;
    // SpectrumPanel::refresh_anniversary on the main window's spectrum panel.
    std::function<void()> refresh_anniversary;
    // show_message_box: (title, text, icon, buttons) -> 1 OK, 2 Cancel, 0 none.
    std::function<int32_t(const std::string& title, const std::string& text, int32_t icon, int32_t buttons)>
        show_message_box;
    // TrayIcon::show_balloon on the main window's tray icon: (title, text, icon).
    std::function<void(const std::string& title, const std::string& text, int32_t icon)> show_balloon;
    // Runs a closure on the UI thread, in order; may drop it once the main loop ended.
    std::function<void(std::function<void()>)> post_to_ui_thread;
    // GetInputState and the dispatch of what waits in the UI thread's queue.
    std::function<bool()> has_pending_input;
    std::function<void()> dispatch_pending_messages;
};

// Installs the hooks and makes the calling thread the library's UI thread
// (until then, every caller counts as the UI thread).
void install_library_hooks(LibraryHooks hooks);
const LibraryHooks& library_hooks();
bool on_ui_thread();

// Runs `work` now on the UI thread, or hands it to the UI thread from any other.
void run_on_ui_thread(std::function<void()> work);

// MessageBox icons the library shows.
inline constexpr int32_t message_icon_error = 16;
// The balloon icon of a failure (BalloonIcon::Error).
inline constexpr int32_t balloon_icon_error = 3;
