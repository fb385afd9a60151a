// Transport control: Play, Pause and Stop of player_state's channel with
// everything that shows the playing state, the progress timer that notices
// the end of a song, and next / previous by play mode. The main window's own
// widgets (title and time labels, play button, seek bar, level meter,
// segment selector, tray, taskbar, window title) and the companion routines
// live above playback: the shell installs PlaybackHooks once at start-up;
// an empty hook does nothing. UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "playback/next_song.h"
#include "playback/seek_bar_progress.h"

enum class PlaybackCommand : int32_t { Stop = 0, Play = 1, Pause = 3 };

// The taskbar button's progress states.
inline constexpr int32_t taskbar_no_progress = 0, taskbar_normal = 2, taskbar_paused = 8;
// Main-window timer 1024 (on_progress_timer): every 200 ms from Play, 100 ms
// after the user leaves the seek bar or seeks.
inline constexpr int32_t progress_timer_id = 1024, progress_interval_ms = 200, progress_seek_interval_ms = 100;
inline constexpr int32_t seek_animation_ms = 50;

struct SongTexts {
    std::string window_title;  // title + " - " + the application title (also the thumbnail tooltip)
    std::string tray_tip;      // title
    std::string tray_caption;  // singer
    std::string length;        // duration + "/"
};

struct PlaybackHooks {
    // Companion routines (texts GB18030).
    std::function<std::string(const std::string& hash)> kgjx;
    std::function<std::string(const std::string& hash)> kg_hashurl;
    std::function<std::string(const std::string& id)> djkk_jx;
    std::function<void(const std::string& singer, const std::string& song, const std::string& folder)> kgso_tx;

    // Timer 1024 on the main window with on_progress_timer: started (an
    // existing one replaced) or killed.
    std::function<void(int32_t interval_ms)> start_progress_timer;
    std::function<void()> stop_progress_timer;
    // Title label: its text (it scrolls when wider), or its scrolling stopped.
    std::function<void(const std::string& title)> show_title;
    std::function<void()> stop_title_scrolling;
    // Play/pause button, level meter, tray menu play state: playing or not.
    std::function<void(bool playing)> show_transport;
    // Seek bar: loading animation, enabled, value 0-1000, downloaded part in
    // pixels (set; the getter answers the current one), its width, and
    // whether the user drags its knob.
    std::function<void(bool on)> seek_bar_animation;
    std::function<void(bool enabled)> seek_bar_enabled;
    std::function<void(int32_t per_mille)> seek_bar_value;
    std::function<int32_t(std::optional<int32_t> set_pixels)> seek_bar_buffered;
    std::function<int32_t()> seek_bar_width;
    std::function<bool()> seek_bar_dragged;
    // Window title, thumbnail tooltip, tray tip and caption, length label;
    // the segment selector made visible.
    std::function<void(const SongTexts& texts)> show_song;
    // Elapsed-time label (labels item 2).
    std::function<void(const std::string& text)> show_elapsed;
    std::function<void(int32_t state)> taskbar_state;
    std::function<void(int32_t per_mille)> taskbar_value;  // out of 1000
    // The segment selector's three badges: bit rate, file type, play count + "c".
    std::function<void(const std::array<std::string, 3>& badges)> show_badges;
    // The now-playing panel (lyric view, album disc) has been built.
    std::function<bool()> now_playing_shown;
};

void install_playback_hooks(PlaybackHooks hooks);
const PlaybackHooks& playback_hooks();

// The channel's length in bytes (the progress timer's denominator), written by play_song.
extern int64_t current_length_bytes;
// The rows play_next_song and play_previous_song chose last.
extern int32_t next_row;
extern int32_t previous_row;

// True for Stop, Play and Pause; any other value does nothing. `restart`
// plays the same channel again from its start.
bool control_playback(int32_t command, bool restart = false);
inline bool control_playback(PlaybackCommand command, bool restart = false) {
    return control_playback(static_cast<int32_t>(command), restart);
}

// Timer 1024's procedure: seek bar, elapsed time, taskbar, end of song. Any other id is ignored.
void on_progress_timer(int32_t timer_id);
// While the pointer holds the seek bar, and while its knob is dragged, the
// progress timer leaves the knob where the user takes it; it still moves the
// time and acts on the end of the song. The next Play lets go as well.
void hold_seek_bar(bool held);

// By player_state.play_mode (next_song.h); the random draw from the program's engine.
void play_next_song();
void play_previous_song();
// The play button: resumes a paused channel, else pauses (also without a
// song); once Stop has freed the stream it plays the current row again.
// True when a song plays after it.
bool toggle_play_pause();
// "从新播放": the channel again from its start, or the current row again
// once Stop has freed the stream.
void restart_playing();

// The transport buttons of the tray panel. Previous and next act only when a
// channel was ever opened.
enum class TransportButton : int32_t { Previous = 1, PlayPause = 2, Next = 3 };
void press_transport_button(TransportButton button);

// Reads the row of player_state's group from song_list and plays it
// (time text: the row's own, or empty).
void play_song_row(int32_t group, int32_t row, bool with_time = true);
