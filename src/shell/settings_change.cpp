#include "shell/settings_change.h"

#include "framework/setting_defaults.h"
#include "framework/settings.h"
#include "library/anniversaries.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "library/song_list_view.h"
#include "platform/call_if_set.h"
#include "playback/audio_engine.h"
#include "playback/lyric_file.h"
#include "playback/play_song.h"
#include "playback/playback_control.h"
#include "shell/delayed_loading.h"
#include "shell/main_panels.h"
#include "shell/main_widgets.h"
#include "shell/main_window.h"
#include "shell/now_playing_view.h"

namespace {

SettingsChangeCalls& settings_change_calls() {
    static SettingsChangeCalls installed = real_settings_change_calls();
    return installed;
}

// The view tabs sit one pixel higher after a change than at creation.
constexpr int32_t nav_y_without_spectrum = 8;

void change_level_meter_mode() {
    main_widgets.level_meter.set_mode(read_setting_int("Setting", "StartWithWindows"));
    if (playing_channel_is(platform::Activity::Playing)) main_widgets.level_meter.run(0);
}

void change_spectrum_panel() {
    const int32_t mode = read_setting_int("Setting", "Startswo");
    main_widgets.spectrum_panel.set_mode(mode);
    set_spectrum_layout(mode);
    main_widgets.spectrum_panel.run_refresh(0);
}

void restart_audio_device() {
    if (player_state.channel != 0) call_if_set(settings_change_calls().stop_playback);
    audio_engine.shutdown();
    audio_engine.init(read_setting_int("Setting", "sound"), 44100, 0, main_hwnd);
}

// The controls that take the background's colour.
void follow_background_colour() {
    song_list.set_scroll_bar_colour(app_info.background_colour);
    song_list.invalidate();
    main_widgets.seek_bar.set_played_colour(make_argb(app_info.background_colour, 200));
    main_widgets.source_tabs.invalidate();
    main_window.rebuild_and_redraw();
}

void apply_plain_colour_setting() {
    app_info.background_colour = static_cast<ColourValue>(read_setting_int("Player", "BkgColor"));
    apply_plain_background(main_window);
}

// A missing "Default.do" takes the plain colour.
void reset_background() {
    if (!apply_picture_background(main_window)) apply_plain_colour_setting();
    follow_background_colour();
}

void change_background() {
    const bool picture = wants_picture_background(read_setting("Player", "BkgParam"), read_setting("Player", "BkgParamp"));
    if (!picture || !apply_picture_background(main_window)) apply_plain_colour_setting();
    follow_background_colour();
}

void fill_panel_from_setting(int32_t panel, const char* key) {
    main_panels[panel].fill_colour(black_at_setting_alpha(key));
}

}  // namespace

SettingsChangeCalls real_settings_change_calls() {
    return {
        .fetch_album_picture = [] { fetch_album_picture(0); },
        .stop_playback = [] { control_playback(PlaybackCommand::Stop); },
    };
}

SettingsChangeCalls set_settings_change_calls(SettingsChangeCalls installed) {
    std::swap(settings_change_calls(), installed);
    return installed;
}

int32_t apply_settings_change(int32_t code) {
    switch (static_cast<SettingsChange>(code)) {
        case SettingsChange::ReloadLyrics: load_lyric_file(); break;
        case SettingsChange::ReloadAlbumPicture:
            call_if_set(settings_change_calls().fetch_album_picture);
            break;
        case SettingsChange::LevelMeterMode: change_level_meter_mode(); break;
        case SettingsChange::SpectrumPanel: change_spectrum_panel(); break;
        case SettingsChange::ReloadMarks: start_worker_thread([] { load_marks(MarkLoadMode::Reload); }); break;
        case SettingsChange::ResetBackground: reset_background(); break;
        case SettingsChange::OutputDevice: restart_audio_device(); break;
        case SettingsChange::Background: change_background(); break;
        case SettingsChange::CenterWindow: main_window.centre_on_screen(); break;
        case SettingsChange::ListAlpha: fill_panel_from_setting(left_panel, "listAlpha"); break;
        case SettingsChange::SkinAlpha: fill_panel_from_setting(content_panel, "sknAlpha"); break;
        case SettingsChange::WindowAlpha:
            main_window.set_opacity(read_setting_int("Player", "winAlpha"), true);
            return 1;
    }
    return 0;
}

void set_spectrum_layout(int32_t shown) {
    main_widgets.edit_boxes[2].visible(false);
    main_widgets.text_buttons[1].visible(false);
    const LeftPanelLayout layout = left_panel_layout(shown, main_window.height());
    main_panels[song_list_panel].move_resize(std::nullopt, layout.song_list_page.y, std::nullopt,
                                             layout.song_list_page.h);
    const int32_t nav_y = shown != 0 ? layout.nav_y : nav_y_without_spectrum;
    for (int32_t i = 1; i <= 5; ++i) main_widgets.nav_buttons[i].move_resize(std::nullopt, nav_y);
    song_list.move_resize(std::nullopt, 0, std::nullopt, layout.song_list_height);
    main_widgets.spectrum_panel.visible(shown != 0);
    main_window.rebuild_and_redraw();
}

void relayout_album_panel() {
    fill_panel_from_setting(content_panel, "sknAlpha");
    if (!now_playing_view_built()) return;
    main_widgets.album_panel.visible(true);
    main_widgets.lyric_view.move_resize(std::nullopt, 250, std::nullopt, main_window.height() - 400);
    for (int32_t i = 1; i <= 9; ++i) main_widgets.album_pictures[i].visible(i == 5);
}
