#include "shell/view_switching.h"

#include "framework/wide_text.h"
#include "library/player_state.h"
#include "online/hot_keywords.h"
#include "online/search.h"
#include "platform/code_page.h"
#include "playback/album_panel.h"
#include "playback/album_panel_background.h"
#include "playback/audio_engine.h"
#include "playback/lyric_file.h"
#include "shell/main_panels.h"
#include "shell/main_widgets.h"
#include "shell/now_playing_view.h"

namespace {

int32_t playing_kbps() {
    if (player_state.channel == 0) return 0;
    return whole_kbps(audio_engine.bitrate_kbps(playing_channel()));
}

void show_now_playing() {
    build_now_playing_view(0);
    main_widgets.album_panel.set_playing(1);
    load_lyric_file();
    main_panels[online_panel].visible(false);
    main_widgets.segment_selector.set_flag(1);
    // The pictures last shown for the playing song, already decoded.
    main_widgets.album_panel.set_cover(shown_panel_pictures(), player_state.singer, playing_kbps());
}

void show_online_page() {
    build_now_playing_view(1);
    main_panels[online_panel].visible(true);
    main_widgets.segment_selector.set_flag(0);
    if (now_playing_view_built()) main_widgets.album_panel.set_playing(0);
}

// The content panel's own fill, which the full-height lyric may have made opaque.
void restore_content_fill() { main_panels[content_panel].fill_colour(black_at_setting_alpha("sknAlpha")); }

}  // namespace

void show_search_page(const std::string& keyword) {
    main_widgets.back_link.set_text_ansi(keyword);
    main_widgets.back_link.mode(1);
    main_widgets.segment_selector.set_flag(0);
    main_panels[search_panel].visible(true);
    main_panels[online_panel].visible(false);
    build_now_playing_view(1);
    main_widgets.labels[4].set_text(
        make_wide_text(platform::utf8_to_gb18030("搜索到[") + keyword + platform::utf8_to_gb18030("]相关歌曲。")));
}

void toggle_back_link() {
    BackLinkButton& link = main_widgets.back_link;
    link.set_mode2(has_searched);
    if (link.mode() != 0) {
        switch_view(0);
        link.mode(0);
        show_hot_keyword(0);
    } else if (has_searched == 1) {
        link.mode(1);
        main_widgets.segment_selector.set_flag(0);
        main_panels[search_panel].visible(true);
        main_panels[online_panel].visible(false);
        build_now_playing_view(1);
        restore_content_fill();
    }
}

void toggle_now_playing_pill() {
    if (now_playing_view_built()) {
        switch_view(0);
        restore_content_fill();
    } else {
        switch_view(1);
    }
    main_widgets.back_link.mode(0);
}


void switch_view(int32_t on) {
    main_panels[search_panel].visible(false);
    if (on == 1)
        show_now_playing();
    else if (on == 0)
        show_online_page();
}
