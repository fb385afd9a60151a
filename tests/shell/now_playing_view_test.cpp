// The now-playing view: its widget tree at two window sizes, building twice,
// removing and building again, no timer after removal on the virtual clock,
// the full-height lyric, and switching views with the album cache, hostile
// singers included.
#include "shell/now_playing_view.h"

#include "framework/depth_list.h"
#include "framework/image.h"
#include "framework/image_handle.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "online/search.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "playback/album_cache.h"
#include "playback/album_panel_background.h"
#include "shell/main_panels.h"
#include "shell/main_widgets.h"
#include "shell/main_widget_events.h"
#include "shell/settings_change.h"
#include "shell/view_switching.h"
#include "view_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

class NowPlayingView : public ViewWorld {
protected:
    // The view's widgets in the order they are made.
    static std::vector<std::pair<std::string, Widget*>> view_widgets() {
        std::vector<std::pair<std::string, Widget*>> widgets = {{"panel 3", &main_panels[now_playing_panel]},
                                                                {"divider", &main_widgets.bars[2]},
                                                                {"lyric", &main_widgets.lyric_view}};
        for (int32_t i : {1, 2, 3, 4, 6, 7, 8, 9})
            widgets.push_back({"picture " + std::to_string(i), &main_widgets.album_pictures[i]});
        widgets.push_back({"album", &main_widgets.album_panel});
        widgets.push_back({"picture 5", &main_widgets.album_pictures[5]});
        return widgets;
    }
    // One line per widget: name, parent, rect, visible.
    static std::vector<std::string> tree_dump() {
        std::vector<std::string> lines;
        for (auto& [name, widget] : view_widgets()) {
            const Handle parent = widget->parent();
            const std::string parent_name = parent == main_panels[content_panel].handle()          ? "panel 1"
                                            : parent == main_panels[now_playing_panel].handle() ? "panel 3"
                                                                                                : "?";
            const Rect r = widget->rect();
            lines.push_back(name + " in " + parent_name + " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                            std::to_string(r.w) + "x" + std::to_string(r.h) + (widget->visible() ? " shown" : " hidden"));
        }
        return lines;
    }
    static std::vector<std::string> expected_tree(int32_t w, int32_t h) {
        auto at = [](const char* name, const char* parent, int32_t x, int32_t y, int32_t rw, int32_t rh, bool shown) {
            return std::string(name) + " in " + parent + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                   std::to_string(rw) + "x" + std::to_string(rh) + (shown ? " shown" : " hidden");
        };
        return {
            at("panel 3", "panel 1", 299, 43, w - 300, h - 76, true),
            at("divider", "panel 3", 0, 0, w - 300, 4, true),
            at("lyric", "panel 3", 1, 250, w - 300, h - 400, true),
            at("picture 1", "panel 3", 100, 5, 24, 6, false),
            at("picture 2", "panel 3", 200, 5, 24, 6, false),
            at("picture 3", "panel 3", w - 500, 5, 24, 6, false),
            at("picture 4", "panel 3", w - 400, 5, 24, 6, false),
            at("picture 6", "panel 3", 136, 11, 152, 191, false),
            at("picture 7", "panel 3", 36, 11, 152, 191, false),
            at("picture 8", "panel 3", w - 564, 11, 152, 191, false),
            at("picture 9", "panel 3", w - 464, 11, 152, 191, false),
            at("album", "panel 3", 0, 0, w - 300, 250, true),
            at("picture 5", "panel 3", w - 340, 2, 16, 129, true),
        };
    }
    static std::vector<Handle> handles() {
        std::vector<Handle> list;
        for (auto& entry : view_widgets()) list.push_back(entry.second->handle());
        return list;
    }
    // The view's widgets as the depth list holds them (the order they were
    // made and are painted in) equal the table's order.
    static bool made_in_order() {
        const std::vector<Handle> table = handles();
        std::vector<Handle> listed;
        for (Handle h = table[0]; h != 0; h = peek_field(h, NodeField::Next))
            if (std::find(table.begin(), table.end(), h) != table.end()) listed.push_back(h);
        return listed == table;
    }
};

TEST_F(NowPlayingView, TreeFollowsTheTableAtTheWindowSizeOfTheBuild) {
    for (auto [w, h] : {std::pair{1010, 630}, std::pair{1200, 700}}) {
        SCOPED_TRACE(w);
        build_now_playing_view(1);
        main_window.move_resize(std::nullopt, std::nullopt, w, h);
        platform::pump_pending();
        build_now_playing_view(0);
        ASSERT_TRUE(now_playing_view_built());
        EXPECT_EQ(tree_dump(), expected_tree(w, h));
        EXPECT_TRUE(made_in_order());
    }
}

TEST_F(NowPlayingView, SecondBuildKeepsTheWidgetsAndRemovalFreesThemAll) {
    build_now_playing_view(0);
    const std::vector<Handle> first = handles();
    main_widgets.lyric_view.move_resize(5);
    build_now_playing_view(0);
    EXPECT_EQ(handles(), first);
    EXPECT_EQ(main_widgets.lyric_view.x(), 5);

    build_now_playing_view(1);
    EXPECT_FALSE(now_playing_view_built());
    for (auto& [name, widget] : view_widgets()) EXPECT_EQ(widget->handle(), 0) << name;
    EXPECT_EQ(main_widgets.album_panel.disc().handle(), 0);
    EXPECT_EQ(main_widgets.album_panel.needle().handle(), 0);
    // Events for the old handles reach nothing.
    for (Handle old : first) on_search_widget_event(0, old, NotifyCode::Click, 0, 0, 0, 0, 0);
    on_search_widget_event(0, first[2], NotifyCode::RightClick, 0, 0, 0, 0, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(screen->shown_on_screen(static_cast<platform::WindowId>(popup_menu(PopupMenuId::AlbumLyrics).window_hwnd())));

    build_now_playing_view(1);  // removing twice does nothing
    build_now_playing_view(0);
    EXPECT_EQ(tree_dump(), expected_tree(main_window.width(), main_window.height()));
}

TEST_F(NowPlayingView, NoTimerOfARemovedWidgetRunsOn) {
    build_now_playing_view(0);
    main_widgets.lyric_view.run_poll(1);
    main_widgets.album_pictures[6].set_rotating(false, 1);
    main_widgets.album_panel.set_display_mode(1);
    main_widgets.album_panel.set_playing(1);
    screen->run_for(100);
    const int32_t angle = main_widgets.album_pictures[6].angle();
    EXPECT_GT(angle, 0);
    build_now_playing_view(1);
    screen->run_for(1000);  // a timer left running would tick on a detached widget
    EXPECT_EQ(main_widgets.album_pictures[6].angle(), angle);
    EXPECT_FALSE(now_playing_view_built());
}

TEST_F(NowPlayingView, CordPictureTogglesTheFullHeightLyric) {
    build_now_playing_view(0);
    platform::pump_pending();
    const Rect lyric = main_widgets.lyric_view.rect();
    click(main_widgets.album_pictures[5]);
    EXPECT_EQ(main_widgets.lyric_view.rect(), (Rect{lyric.x, 20, lyric.w, main_window.height() - 180}));
    EXPECT_FALSE(main_widgets.album_panel.visible());
    EXPECT_EQ(main_panels[content_panel].fill_colour(), 0xFF000000u);
    for (int32_t i = 1; i <= 9; ++i) EXPECT_TRUE(main_widgets.album_pictures[i].visible()) << i;
    // Opaque black where the content panel shows through the view, below the lyric.
    const Rect view = main_panels[now_playing_panel].abs_rect();
    EXPECT_EQ(pixel(view.x + 150, view.y + main_window.height() - 150) & 0x00FFFFFF, 0u);

    click(main_widgets.album_pictures[5]);
    EXPECT_EQ(main_widgets.lyric_view.rect(), lyric);
    EXPECT_TRUE(main_widgets.album_panel.visible());
    for (int32_t i = 1; i <= 9; ++i) EXPECT_EQ(main_widgets.album_pictures[i].visible(), i == 5) << i;
}

TEST_F(NowPlayingView, CommandsWithTheViewRemovedLeaveItAlone) {
    build_now_playing_view(0);
    build_now_playing_view(1);
    toggle_full_height_lyric();
    for (int32_t item : {1, 2, 4, 6, 7, 8, 9, 10}) click(PopupMenuId::AlbumLyrics, item);
    relayout_album_panel();
    on_search_widget_event(0, 0, NotifyCode::RightClick, 0, 0, 0, 0, 0);
    EXPECT_FALSE(now_playing_view_built());
    EXPECT_EQ(main_widgets.album_panel.handle(), 0);
}

class ViewSwitching : public NowPlayingView {
protected:
    void TearDown() override {
        player_state = {};
        apply_background({}, 1);  // no picture shown
        NowPlayingView::TearDown();
    }
    // The album panel's picture pixels, read back from the window.
    std::vector<uint32_t> album_pixels() {
        platform::pump_pending();
        main_widgets.album_panel.repaint(true);
        const Rect r = main_widgets.album_panel.abs_rect();
        std::vector<uint32_t> pixels;
        for (int32_t y = r.y + 10; y < r.y + 240; y += 7)
            for (int32_t x = r.x + 10; x < r.x + r.w - 10; x += 7) pixels.push_back(pixel(x, y));
        return pixels;
    }
    std::vector<uint32_t> default_cover() {
        player_state.singer = "nobody has this picture";
        switch_view(1);
        std::vector<uint32_t> pixels = album_pixels();
        switch_view(0);
        return pixels;
    }
    // A noisy red picture: far larger than an error page.
    static std::string sentinel_picture() {
        Image picture(240, 240);
        uint32_t noise = 12345;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 240; ++x) {
                noise = noise * 1103515245 + 12345;
                picture.set_straight_pixel(x, y, 0xFFC00000 | ((noise >> 16) & 0x3F3F));
            }
        return image_to_bytes(&picture);
    }
};

TEST_F(ViewSwitching, OnShowsTheViewPlayingAndOffGoesBackToTheOnlinePage) {
    main_panels[search_panel].visible(true);
    switch_view(1);
    EXPECT_TRUE(now_playing_view_built());
    EXPECT_FALSE(main_panels[search_panel].visible());
    EXPECT_FALSE(main_panels[online_panel].visible());
    EXPECT_EQ(main_widgets.segment_selector.flag(), 1);
    EXPECT_EQ(main_widgets.album_panel.bitrate_kbps(), 0);  // no channel yet
    switch_view(1);
    EXPECT_TRUE(now_playing_view_built());

    switch_view(0);
    EXPECT_FALSE(now_playing_view_built());
    EXPECT_FALSE(main_panels[search_panel].visible());
    EXPECT_TRUE(main_panels[online_panel].visible());
    EXPECT_EQ(main_widgets.segment_selector.flag(), 0);
}

TEST_F(ViewSwitching, SearchPageBackLinkAndFourthPill) {
    const auto pill4 = [] {
        on_main_widget_event(0, main_widgets.segment_selector.handle(), NotifyCode::SegmentChosen, 4, 0, 0, 0, 0);
    };
    const auto state = [] {
        return std::string(main_panels[search_panel].visible() ? "search" : "") +
               (main_panels[online_panel].visible() ? "online" : "") + (now_playing_view_built() ? "playing" : "") +
               " link " + std::to_string(main_widgets.back_link.mode()) + " flag " +
               std::to_string(main_widgets.segment_selector.flag());
    };
    switch_view(1);
    show_search_page(platform::utf8_to_gb18030("风"));
    has_searched = 1;
    EXPECT_EQ(state(), "search link 1 flag 0");
    EXPECT_EQ(main_widgets.labels[4].text_ansi(), platform::utf8_to_gb18030("搜索到[风]相关歌曲。"));
    pill4();
    EXPECT_EQ(state(), "playing link 0 flag 1");
    on_main_widget_event(0, main_widgets.back_link.handle(), NotifyCode::Click, 0, 0, 0, 0, 0);
    EXPECT_EQ(state(), "search link 1 flag 0");
    pill4();
    pill4();
    EXPECT_EQ(state(), "online link 0 flag 0");
    pill4();
    on_main_widget_event(0, main_widgets.back_link.handle(), NotifyCode::Click, 0, 0, 0, 0, 0);
    EXPECT_EQ(state(), "search link 1 flag 0");
    on_main_widget_event(0, main_widgets.back_link.handle(), NotifyCode::Click, 0, 0, 0, 0, 0);
    EXPECT_EQ(state(), "online link 0 flag 0");
    has_searched = 0;
}

TEST_F(ViewSwitching, ThePictureLastShownForTheSongShowsOnTheAlbumPanelBuiltLater) {
    const std::vector<uint32_t> plain = default_cover();
    apply_background(prepare_album_pictures(sentinel_picture(), {}), 0);  // while the view is removed
    player_state.singer = "singer";
    switch_view(1);
    EXPECT_NE(album_pixels(), plain);
    EXPECT_EQ(main_widgets.album_panel.title(), "singer");
}

TEST_F(ViewSwitching, HostileSingersNeverShowAPictureFromOutsideTheCache) {
    const std::string sentinel = scramble_halves(sentinel_picture());
    const std::vector<uint32_t> plain = default_cover();
    // Where an unchecked "<program folder>/Album/<singer>.u" would point.
    std::filesystem::create_directories(folder.path() / "Album");
    std::filesystem::create_directories(folder.path() / "a");
    for (const char* place : {"x.u", "a/b.u", "..u", "Album/..u", "Album/.u"})
        std::ofstream(folder.path() / place, std::ios::binary) << sentinel;
    for (const char* singer : {"../x", "a/b", "..", "", "."}) {
        SCOPED_TRACE(singer);
        player_state.singer = singer;
        switch_view(1);
        EXPECT_EQ(album_pixels(), plain);
        switch_view(0);
    }
}

TEST_F(ViewSwitching, AnOversizedCacheFileIsNotRead) {
    std::filesystem::create_directories(folder.path() / "Album");
    const std::string big(album_picture_max_bytes + album_cache_separator.size() + 1, 'x');
    std::ofstream(folder.path() / "Album" / "big.u", std::ios::binary) << big;
    EXPECT_EQ(read_album_picture("big").value_or(""), "");
}

}  // namespace
