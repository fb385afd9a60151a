// The settings-change message: the companion windows write their keys into
// "Setting.ini", then send the main window message 525 with a code naming
// what changed; the main window re-reads those keys and applies them. Also
// the two layouts the changes share with the menus and the view switch.
// UI thread only.
#pragma once

#include <cstdint>
#include <functional>

inline constexpr uint32_t settings_changed_message = 525;

enum class SettingsChange : int32_t {
    ReloadLyrics = 200200,
    ReloadAlbumPicture = 200201,
    LevelMeterMode = 200202,
    SpectrumPanel = 200203,
    ReloadMarks = 200204,
    ResetBackground = 200206,
    OutputDevice = 200207,
    Background = 200208,
    CenterWindow = 200209,
    ListAlpha = 200210,
    SkinAlpha = 200211,
    WindowAlpha = 200212,
};

// Playback's calls the changes make; replaceable for tests.
struct SettingsChangeCalls {
    std::function<void()> fetch_album_picture;
    std::function<void()> stop_playback;
};
SettingsChangeCalls real_settings_change_calls();
// The previous calls are returned.
SettingsChangeCalls set_settings_change_calls(SettingsChangeCalls calls);

// Applies one code; any other value changes nothing. The window procedure's
// answer: 1 after WindowAlpha, else 0.
int32_t apply_settings_change(int32_t code);

// The spectrum strip shown (not 0) or hidden, the song-list page and the view
// tabs moved under it or up; the list-name box closes.
void set_spectrum_layout(int32_t shown);
// After the album view mode changed: the album panel shown, the lyric view
// below it, only the fifth album picture shown. Widgets of a now-playing
// view that is not built stay untouched.
void relayout_album_panel();
