#include "playback/album_panel_background.h"

#include "framework/setting_defaults.h"
#include "framework/settings.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "platform/call_if_set.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "playback/album_panel.h"
#include "playback/audio_engine.h"

namespace {

BackgroundHooks& hooks() {
    static BackgroundHooks installed;
    return installed;
}

PanelPictures& panel_pictures() {
    static PanelPictures shown;
    return shown;
}

std::string default_background() {
    return platform::read_file(platform::native_path(default_background_file)).value_or(std::string());
}

}  // namespace

void install_background_hooks(BackgroundHooks installed) { hooks() = std::move(installed); }

const BackgroundHooks& background_hooks() { return hooks(); }

BackgroundLook background_look() {
    return {read_setting("Setting", "BkgTOFF").value_or("") == "true", read_setting_int("Setting", "Gaussian")};
}

const PanelPictures& shown_panel_pictures() { return panel_pictures(); }

void apply_background(AlbumPictures pictures, int32_t use_default) {
    call_if_set(hooks().set_list_cover, pictures.list_cover);
    panel_pictures() = pictures.panel;
    if (album_panel.handle() != 0)
        album_panel.set_cover(pictures.panel, player_state.singer,
                              whole_kbps(audio_engine.bitrate_kbps(playing_channel())));
    if (!background_look().wanted) return;
    SkinWindow* window = call_if_set(hooks().main_window);
    if (!window) return;
    // Only a picture that does not decode falls back to the default one.
    if (use_default != 0 || !window->set_background_picture(std::move(pictures.background)))
        window->set_background_image(default_background());
    app_info.background_colour = window->theme_colour();
    call_if_set(hooks().set_list_scroll_bar_colour, app_info.background_colour);
    call_if_set(hooks().set_seek_bar_colour, make_argb(app_info.background_colour, 200));
    call_if_set(hooks().redraw_source_tabs);
}
