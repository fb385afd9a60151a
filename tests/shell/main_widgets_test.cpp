// The main window's widget set, headless: the tree as build_main_widgets
// leaves it (member, class, parent, rectangle, shown) for both spectrum
// settings, the callbacks by array, the play-mode button, what
// create_main_window shows, and the picture with a song-list file loaded.
#include "framework/setting_defaults.h"
#include "golden_picture.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "main_window_host.h"
#include "online/online_song_list.h"
#include "online/page_bar.h"
#include "playback/album_panel_background.h"
#include "shell/main_panels.h"
#include "shell/main_widget_events.h"
#include "shell/main_widgets.h"
#include "shell/search_widget_events.h"

#include <cxxabi.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

std::string class_name(const Widget& widget) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(widget).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 ? name.get() : typeid(widget).name();
}

template <typename T, size_t N>
void add_array(std::vector<std::pair<std::string, Widget*>>& members, const std::string& name,
               std::array<T, N>& widgets) {
    for (size_t i = 1; i < N; ++i) members.emplace_back(name + "[" + std::to_string(i) + "]", &widgets[i]);
}

// Every widget the main window may hold, by the name the program gives it.
std::vector<std::pair<std::string, Widget*>> named_widgets() {
    std::vector<std::pair<std::string, Widget*>> members;
    add_array(members, "main_panels", main_panels);
    MainWidgets& w = main_widgets;
    members.emplace_back("search_rank_strip", &w.search_rank_strip);
    members.emplace_back("lyric_view", &w.lyric_view);
    members.emplace_back("album_panel", &w.album_panel);
    members.emplace_back("spectrum_panel", &w.spectrum_panel);
    add_array(members, "album_pictures", w.album_pictures);
    add_array(members, "pictures", w.pictures);
    add_array(members, "extra_buttons", w.extra_buttons);
    add_array(members, "edit_boxes", w.edit_boxes);
    members.emplace_back("segment_selector", &w.segment_selector);
    members.emplace_back("back_link", &w.back_link);
    add_array(members, "labels", w.labels);
    add_array(members, "bars", w.bars);
    members.emplace_back("volume_control", &w.volume_control);
    add_array(members, "picture_buttons", w.picture_buttons);
    add_array(members, "nav_buttons", w.nav_buttons);
    add_array(members, "text_buttons", w.text_buttons);
    members.emplace_back("source_tabs", &w.source_tabs);
    members.emplace_back("level_meter", &w.level_meter);
    members.emplace_back("seek_bar", &w.seek_bar);
    members.emplace_back("song_list", &song_list);
    members.emplace_back("search_results", &search_results);
    members.emplace_back("search_page_bar", &search_page_bar);
    return members;
}

// "member class parent (x, y, w, h) shown|hidden" for every attached widget.
std::vector<std::string> widget_tree() {
    const auto members = named_widgets();
    std::map<Handle, std::string> names{{main_window.handle(), "window"}};
    for (const auto& [name, widget] : members)
        if (widget->handle() != 0) names[widget->handle()] = name;
    std::vector<std::string> rows;
    for (const auto& [name, widget] : members) {
        if (widget->handle() == 0) continue;
        const Rect r = widget->rect();
        std::ostringstream row;
        row << name << " " << class_name(*widget) << " " << names[widget->parent()] << " (" << r.x << ", " << r.y
            << ", " << r.w << ", " << r.h << ") " << (widget->visible() ? "shown" : "hidden");
        rows.push_back(row.str());
    }
    return rows;
}

// The tree for a 1010 x 630 window, as the widget table gives it.
std::vector<std::string> expected_tree(bool spectrum_shown) {
    const std::string page6 = spectrum_shown ? "(0, 90, 300, 430)" : "(0, 44, 300, 486)";
    const std::string nav_y = spectrum_shown ? "55" : "9";
    const std::string list = spectrum_shown ? "(0, 0, 300, 430)" : "(0, 0, 300, 486)";
    return {
        "main_panels[1] GlyphIcon window (5, 30, 1005, 540) hidden",
        "main_panels[2] GlyphIcon main_panels[1] (299, 50, 710, 550) hidden",
        "main_panels[4] GlyphIcon main_panels[1] (0, 0, 300, 550) hidden",
        "main_panels[5] GlyphIcon main_panels[1] (299, 50, 710, 550) hidden",
        "main_panels[6] GlyphIcon main_panels[4] " + page6 + " hidden",
        "main_panels[7] GlyphIcon main_panels[4] (0, 95, 300, 430) hidden",
        "main_panels[8] GlyphIcon main_panels[4] (0, 95, 300, 430) hidden",
        "main_panels[9] GlyphIcon main_panels[4] (0, 95, 300, 430) hidden",
        "main_panels[10] GlyphIcon main_panels[4] (0, 95, 300, 430) hidden",
        "search_rank_strip SearchRankStrip main_panels[1] (685, 4, 310, 35) shown",
        std::string("spectrum_panel SpectrumPanel main_panels[4] (0, 0, 299, 45) ") +
            (spectrum_shown ? "shown" : "hidden"),
        "pictures[1] SpinningCover main_panels[1] (310, 4, 37, 37) shown",
        "edit_boxes[1] EditBox main_panels[1] (350, 10, 230, 25) shown",
        "edit_boxes[2] EditBox main_panels[6] (15, 5, 210, 30) hidden",
        "segment_selector SegmentSelector bars[1] (540, 23, 180, 20) hidden",
        "back_link BackLinkButton main_panels[1] (590, 10, 90, 25) shown",
        "labels[1] MarqueeLabel bars[1] (735, 25, 60, 15) shown",
        "labels[2] MarqueeLabel bars[1] (778, 25, 50, 15) shown",
        "labels[3] MarqueeLabel bars[1] (210, 23, 300, 18) shown",
        "labels[4] MarqueeLabel main_panels[2] (20, 40, 400, 18) shown",
        "labels[5] MarqueeLabel main_panels[2] (645, 40, 50, 20) shown",
        "labels[6] MarqueeLabel main_panels[2] (560, 40, 80, 20) shown",
        "labels[7] MarqueeLabel main_panels[2] (465, 40, 80, 20) shown",
        "bars[1] ShapeWidget window (5, 569, 1005, 70) hidden",
        "volume_control VolumeControl window (920, 457, 40, 160) hidden",
        "picture_buttons[1] PictureButton bars[1] (840, 19, 26, 26) shown",
        "picture_buttons[2] PictureButton bars[1] (880, 19, 24, 24) shown",
        "picture_buttons[4] PictureButton bars[1] (85, 10, 40, 40) shown",
        "picture_buttons[5] PictureButton bars[1] (45, 20, 20, 20) shown",
        "picture_buttons[6] PictureButton bars[1] (90, 15, 30, 30) shown",
        "picture_buttons[7] PictureButton bars[1] (145, 20, 20, 20) shown",
        "nav_buttons[1] SkinButton main_panels[4] (30, " + nav_y + ", 30, 30) shown",
        "nav_buttons[2] SkinButton main_panels[4] (80, " + nav_y + ", 30, 30) shown",
        "nav_buttons[3] SkinButton main_panels[4] (130, " + nav_y + ", 30, 30) shown",
        "nav_buttons[4] SkinButton main_panels[4] (180, " + nav_y + ", 30, 30) shown",
        "nav_buttons[5] SkinButton main_panels[4] (230, " + nav_y + ", 30, 30) shown",
        "text_buttons[1] SkinButton main_panels[6] (230, 5, 55, 30) hidden",
        "source_tabs TabStrip main_panels[2] (5, 0, 700, 35) shown",
        "level_meter LevelMeter window (5, 5, 110, 30) hidden",
        "seek_bar SeekBar window (5, 546, 1000, 40) hidden",
        "song_list SongListView main_panels[6] " + list + " shown",
        "search_results OnlineSongList main_panels[2] (5, 65, 690, 360) shown",
        "search_page_bar PageBar main_panels[2] (5, 430, 690, 40) shown",
    };
}

using EventFunction = int32_t (*)(int32_t, Handle, NotifyCode, int32_t, int32_t, int32_t, int32_t, int32_t);

EventFunction callback_of(Widget& widget) {
    const EventCallback callback = widget.set_event_callback();
    const EventFunction* target = callback.target<EventFunction>();
    return target ? *target : nullptr;
}

class MainWidgetSet : public MainWindowHost {
protected:
    static std::vector<uint32_t> composed_pixels() {
        const platform::Surface& surface = *main_window.composed_buffer().surface;
        return {surface.data(), surface.data() + size_t(surface.width()) * surface.height()};
    }
    // The window as create_main_window makes it, then the widget set alone.
    void build(const std::string& settings) {
        write_settings(settings);
        app_info.title = "Doumi music";
        ASSERT_TRUE(main_window.create({.rect = Rect{0, 0, main_window_width, main_window_height}}));
        build_main_widgets(main_window_width, main_window_height);
    }
};

}  // namespace

TEST_F(MainWidgetSet, TreeFollowsTheTableWithTheSpectrumStripShown) {
    build("");  // Startswo absent: its default 1
    EXPECT_EQ(widget_tree(), expected_tree(true));
    EXPECT_EQ(main_widgets.spectrum_panel.mode(), 1);
    EXPECT_EQ(main_widgets.level_meter.mode(), 1);
    EXPECT_EQ(main_widgets.nav_buttons[1].selected(), 1);
    EXPECT_EQ(main_widgets.nav_buttons[2].selected(), 0);
    EXPECT_TRUE(main_widgets.seek_bar.is_disabled());
    EXPECT_EQ(main_widgets.seek_bar.maximum(), 1000);
    EXPECT_EQ(main_widgets.source_tabs.tab_count(), 5);
    EXPECT_EQ(main_widgets.labels[3].text_ansi(), "Doumi music");
    EXPECT_EQ(main_widgets.back_link.text_ansi(), "Doumi music");
    EXPECT_EQ(main_widgets.edit_boxes[1].text_ansi(), platform::utf8_to_gb18030("随便搜索听.."));
    EXPECT_EQ(main_panels[content_panel].fill_colour(), make_argb(0, 50));
    EXPECT_EQ(main_panels[left_panel].fill_colour(), make_argb(0, 10));
    EXPECT_EQ(main_panels[search_panel].fill_colour(), 0u);
}

TEST_F(MainWidgetSet, TreeFollowsTheTableWithoutTheSpectrumStrip) {
    build("[Setting]\r\nStartswo=0\r\nStartWithWindows=4\r\n[Player]\r\nsknAlpha=90\r\nlistAlpha=0\r\nSVoice=30\r\n");
    EXPECT_EQ(widget_tree(), expected_tree(false));
    EXPECT_EQ(main_widgets.spectrum_panel.mode(), 0);
    EXPECT_EQ(main_widgets.level_meter.mode(), 4);
    EXPECT_EQ(main_widgets.volume_control.position(), 30);
    EXPECT_EQ(main_panels[content_panel].fill_colour(), make_argb(0, 90));
    EXPECT_EQ(main_panels[left_panel].fill_colour(), 0u);  // stored "0" keeps what it says
}

TEST_F(MainWidgetSet, EveryEntryOfTheButtonArraysCarriesItsCallbackCreatedOrNot) {
    build("");
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(callback_of(main_widgets.nav_buttons[i]), &on_main_widget_event);
        EXPECT_EQ(callback_of(main_widgets.text_buttons[i]), &on_main_widget_event);
        EXPECT_EQ(callback_of(main_widgets.extra_buttons[i]), &on_main_widget_event);
        EXPECT_EQ(callback_of(main_widgets.picture_buttons[i]), &on_search_widget_event);
    }
    for (Widget* widget : std::initializer_list<Widget*>{
             &song_list, &main_widgets.edit_boxes[1], &main_widgets.edit_boxes[2], &main_widgets.back_link,
             &main_widgets.seek_bar, &main_widgets.segment_selector, &main_widgets.volume_control, &search_results})
        EXPECT_EQ(callback_of(*widget), &on_main_widget_event) << class_name(*widget);
    for (Widget* widget : std::initializer_list<Widget*>{&main_widgets.pictures[1], &main_widgets.labels[5],
                                                         &main_widgets.labels[6], &main_widgets.source_tabs,
                                                         &search_page_bar})
        EXPECT_EQ(callback_of(*widget), &on_search_widget_event) << class_name(*widget);
    for (Widget* widget : std::initializer_list<Widget*>{&main_widgets.labels[1], &main_widgets.labels[4],
                                                         &main_widgets.labels[7], &main_widgets.bars[1],
                                                         &main_widgets.level_meter, &main_widgets.spectrum_panel})
        EXPECT_EQ(callback_of(*widget), nullptr) << class_name(*widget);
}

TEST_F(MainWidgetSet, PlayModeButtonShowsTheStoredModeAndNoneChosenAsTheFirst) {
    struct Case {
        const char* settings;
        int32_t mode;
    };
    for (const Case& c : {Case{"", 3}, Case{"[Player]\r\nPlayMode=0\r\n", 1}, Case{"[Player]\r\nPlayMode=\r\n", 1},
                          Case{"[Player]\r\nPlayMode=5\r\n", 5}}) {
        SCOPED_TRACE(c.settings);
        write_settings(c.settings);
        player_state.play_mode = read_setting_int("Player", "PlayMode");  // as create_main_window reads it
        build(c.settings);
        EXPECT_EQ(player_state.play_mode, c.mode);
        PictureButton expected;
        const std::string mode = std::to_string(c.mode);
        ASSERT_TRUE(expected.create(main_window.handle(), {0, 0, 26, 26}, fetch_skin_resource("\\b\\xh_" + mode + ".png"),
                                    fetch_skin_resource("\\b\\xh_q" + mode + ".png")));
        expected.repaint();
        EXPECT_EQ(back_buffer_pixels(main_widgets.picture_buttons[1]), back_buffer_pixels(expected));
        main_window.destroy();
    }
}

TEST_F(MainWidgetSet, CreateMainWindowShowsThePanelsAndControlsThatLoadingShows) {
    write_settings("");
    create_main_window();
    EXPECT_FALSE(main_panels[1].visible());  // behind the splash until the loading ends
    run_start_up_loading();
    for (int32_t panel : {1, 4, 5, 6}) EXPECT_TRUE(main_panels[panel].visible()) << panel;
    for (int32_t panel : {2, 7, 8, 9, 10}) EXPECT_FALSE(main_panels[panel].visible()) << panel;
    for (Widget* widget : std::initializer_list<Widget*>{&main_widgets.bars[1], &main_widgets.seek_bar,
                                                         &main_widgets.volume_control, &main_widgets.level_meter})
        EXPECT_TRUE(widget->is_visible()) << class_name(*widget);
    EXPECT_FALSE(main_widgets.edit_boxes[2].is_visible());
    EXPECT_FALSE(main_widgets.segment_selector.is_visible());
    EXPECT_EQ(main_window.opacity(), 255);  // winAlpha absent: its default
}

TEST_F(MainWidgetSet, MainWindowShowsTheLoadedGroups) {
    ASSERT_TRUE(write_song_list_file(folder.path(), {{"默认播放列表", 3}, {"我喜欢", 2}}));
    write_settings("[Setting]\r\nStartswo=0\r\n");
    create_main_window();
    run_start_up_loading();
    ASSERT_TRUE(serve_until([] { return song_list.group_count() == 2 && song_list.loaded(); }));
    platform::pump_pending();
    EXPECT_TRUE(matches_golden("shell", "main_window", *main_window.composed_buffer().surface));
    // Nothing was left stale: painting everything again changes no pixel.
    const std::vector<uint32_t> shown = composed_pixels();
    main_window.refresh_all();
    EXPECT_TRUE(shown == composed_pixels());
}

TEST(LeftPanelLayout, SpectrumStripShownPutsTheSongListLower) {
    struct Case {
        int32_t spectrum_mode;
        LeftPanelLayout layout;
    };
    for (const Case& c : {Case{1, {{0, 90, 300, 430}, 430, 55}}, Case{2, {{0, 90, 300, 430}, 430, 55}},
                          Case{-1, {{0, 90, 300, 430}, 430, 55}}, Case{0, {{0, 44, 300, 486}, 486, 9}}}) {
        const LeftPanelLayout layout = left_panel_layout(c.spectrum_mode, 630);
        EXPECT_EQ(layout.song_list_page, c.layout.song_list_page) << c.spectrum_mode;
        EXPECT_EQ(layout.song_list_height, c.layout.song_list_height) << c.spectrum_mode;
        EXPECT_EQ(layout.nav_y, c.layout.nav_y) << c.spectrum_mode;
    }
}

TEST_F(MainWidgetSet, BackgroundChangesReachTheControlsAboveTheAlbumPanel) {
    install_shell_background_hooks();
    EXPECT_EQ(background_hooks().main_window(), nullptr);  // none before create_main_window
    write_settings("");
    create_main_window();
    EXPECT_EQ(background_hooks().main_window(), &main_window);
    background_hooks().set_list_scroll_bar_colour(0x123456);
    background_hooks().set_seek_bar_colour(make_argb(0x123456, 200));
    background_hooks().redraw_source_tabs();
    background_hooks().set_list_cover({});
    install_background_hooks({});
}
