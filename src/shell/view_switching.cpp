#include "shell/view_switching.h"

#include "library/player_state.h"
#include "playback/album_cache.h"
#include "playback/album_panel.h"
#include "playback/audio_engine.h"
#include "playback/lyric_file.h"
#include "shell/main_panels.h"
#include "shell/main_widgets.h"
#include "shell/now_playing_view.h"

namespace {

int32_t playing_kbps() {
    if (player_state.channel == 0) return 0;
    return whole_kbps(audio_engine.bitrate_kbps(static_cast<AudioEngine::Channel>(player_state.channel)));
}

void show_now_playing() {
    build_now_playing_view(0);
    main_widgets.album_panel.set_playing(1);
    load_lyric_file();
    main_panels[online_panel].visible(false);
    main_widgets.segment_selector.set_flag(1);
    main_widgets.album_panel.set_cover(cached_album_picture(player_state.singer), player_state.singer, playing_kbps());
}

void show_online_page() {
    build_now_playing_view(1);
    main_panels[online_panel].visible(true);
    main_widgets.segment_selector.set_flag(0);
    if (now_playing_view_built()) main_widgets.album_panel.set_playing(0);
}

}  // namespace

std::string cached_album_picture(const std::string& singer) { return read_album_picture(singer).value_or(""); }

void switch_view(int32_t on) {
    main_panels[search_panel].visible(false);
    if (on == 1)
        show_now_playing();
    else if (on == 0)
        show_online_page();
}
