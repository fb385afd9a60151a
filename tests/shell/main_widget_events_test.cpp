#include "shell/main_widget_events.h"

#include <gtest/gtest.h>
#include "library/sqlcipher_library.h"  // the header as the library sees it, key functions too

#include <filesystem>
#include <fstream>

#include "framework/settings.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "online/search.h"
#include "platform/program_path.h"
#include "playback/audio_engine.h"
#include "playback/test_tones.h"
#include "shell/main_panels.h"
#include "temp_folder.h"
#include "view_world.h"
#include "widgets/msgbox.h"
#include "widgets/widget_host.h"

namespace {

MainWidgetHandles handles() {
    MainWidgetHandles h;
    for (int n = 1; n <= 5; ++n) h.nav_buttons[n] = 10 + n;
    h.back_link = 20;
    h.list_name_confirm = 21;
    h.search_results = 22;
    h.song_list = 23;
    h.list_name_box = 24;
    h.seek_bar = 25;
    h.volume_control = 26;
    h.segment_selector = 27;
    h.search_box = 28;
    return h;
}

TEST(MainWidgetRouting, Table) {
    using A = MainWidgetAction;
    using C = NotifyCode;
    struct Row {
        const char* rule;
        Handle widget;
        NotifyCode code;
        int32_t a1;
        MainWidgetRoute route;
    };
    const Row rows[] = {
        {"nav 1 shows page 1", 11, C::Click, 0, {A::ShowLeftPage, 1}},
        {"nav 4 shows page 4", 14, C::Click, 0, {A::ShowLeftPage, 4}},
        {"nav 5 opens the downloads", 15, C::Click, 0, {A::OpenDownloads}},
        {"back link", 20, C::Click, 0, {A::ToggleBackLink}},
        {"list-name confirmation", 21, C::Click, 0, {A::ConfirmListName}},
        {"a click on the song list is not compared", 23, C::Click, 0, {}},
        {"a click on the seek bar is not compared", 25, C::Click, 0, {}},
        {"a click elsewhere", 99, C::Click, 0, {}},
        {"result list action", 22, C::ItemAction, 1, {A::ResultListAction, 1}},
        {"result list, another code", 22, C::RightClick, 0, {}},
        {"song list: play row", 23, C::ItemAction, 3, {A::SongListAction, 3}},
        {"song list: row removed", 23, C::ItemAction, 2, {A::SongListAction, 2}},
        {"song list: right click", 23, C::RightClick, 0, {A::SongListMenu}},
        {"song list: mouse leave is its own", 23, C::MouseLeave, 0, {}},
        {"list-name box edited", 24, C::TextEdited, 0, {A::ListNameEdited}},
        {"search box edited: nothing", 28, C::TextEdited, 0, {}},
        {"list-name box left", 24, C::MouseLeave, 0, {A::ListNameLeft}},
        {"seek bar left", 25, C::MouseLeave, 0, {A::SeekBarLeft}},
        {"seek bar released", 25, C::LeftUp, 0, {A::SeekBarReleased}},
        {"seek bar entered", 25, C::MouseEnter, 0, {A::SeekBarEntered}},
        {"volume dragged", 26, C::VolumeDragged, 40, {A::VolumeDragged}},
        {"volume set", 26, C::VolumeSet, 0, {A::VolumeSet}},
        {"volume: other code", 26, C::SegmentChosen, 1, {}},
        {"segment pill 3", 27, C::SegmentChosen, 3, {A::SegmentChosen, 3}},
        {"search submitted", 28, C::Submit, 0, {A::SearchSubmitted}},
        {"submit from the list-name box: nothing", 24, C::Submit, 0, {}},
        {"no widget", 0, C::Click, 0, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(route_main_widget_event(handles(), row.widget, row.code, row.a1), row.route) << row.rule;
}

class MainWidgetEvents : public WidgetHost {
protected:
    void SetUp() override {
        WidgetHost::SetUp();
        platform::set_program_folder(temp.path());
        ASSERT_TRUE(open_song_list_database(music_db));
        ASSERT_TRUE(song_list.create(window.handle(), 0, 0, 300, 250, true, false, 40, 25));
    }
    void TearDown() override {
        song_list.delete_all_groups();
        song_list.release();
        music_db.close();
        platform::set_program_folder({});
        WidgetHost::TearDown();
    }
    void touch(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "[00:01.00]x";
    }
    TempFolder temp;
};

TEST_F(MainWidgetEvents, RemovingARowDeletesOnlyItsOwnLyricCopy) {
    ASSERT_TRUE(create_group_table(music_db, "t1"));
    const int32_t group = song_list.add_group("t1");
    const std::filesystem::path music = temp.path() / "music";
    for (const char* title : {"A", "B"}) {
        ASSERT_TRUE(music_db.exec_bound("insert into t1 default values", {}));
        NewSong song;
        song.id = static_cast<int32_t>(sqlite3_last_insert_rowid(music_db.handle()));
        song.title = title;
        song.path = (music / (std::string(title) + ".wav")).string();
        song_list.add_song(group, song);
        touch(music / (std::string(title) + ".lrc"));
        touch(temp.path() / "Lrc" / (std::string(title) + ".lrc"));
    }
    ASSERT_TRUE(song_list.remove_song(group, 1));
    on_main_widget_event(0, song_list.handle(), NotifyCode::ItemAction, 2, group, 1, 0, 0);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "Lrc" / "A.lrc"));
    EXPECT_TRUE(std::filesystem::exists(music / "A.lrc")) << "the user's own file stays";
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "Lrc" / "B.lrc")) << "the row that moved up keeps its copy";
    EXPECT_TRUE(std::filesystem::exists(music / "B.lrc"));
}

// The main window as it is built, its widgets sent what they send, and
// what each event leaves behind.
class MainWidgetEffects : public ViewWorld {
protected:
    void SetUp() override {
        ViewWorld::SetUp();
        channel = audio_engine.open_stream({}, silent_wav(1));
        ASSERT_NE(channel, 0u);
        player_state.channel = static_cast<int32_t>(channel);
        player_state.volume = 70;
        audio_engine.set_volume(channel, 70);
    }
    void TearDown() override {
        has_searched = 0;
        creating_list = 0;
        ViewWorld::TearDown();
    }
    static std::vector<int32_t> shown_left_pages() {
        std::vector<int32_t> shown;
        for (int32_t page = 6; page <= 10; ++page)
            if (main_panels[page].is_visible()) shown.push_back(page);
        return shown;
    }
    static std::vector<int32_t> marked_nav_buttons() {
        std::vector<int32_t> marked;
        for (int32_t n = 1; n <= 5; ++n)
            if (main_widgets.nav_buttons[n].selected() != 0) marked.push_back(n);
        return marked;
    }
    // The message of the box the event opens, answered at once.
    void answer_the_box_with_its_message() {
        platform::post_to_ui([this] {
            if (!message_box_open) return;
            box_message = utf8(message_box->labels[1].text_ansi());
            screen->request_close(message_box->window.hwnd());
        });
    }

    AudioEngine::Channel channel = 0;
    std::string box_message;
};

TEST_F(MainWidgetEffects, EachEventLeavesItsEffect) {
    using C = NotifyCode;
    struct Row {
        const char* rule;
        std::function<void()> before;
        std::function<Handle()> widget;
        NotifyCode code;
        int32_t a1, a2;
        std::function<void()> check;
    };
    auto nav = [](int32_t n) { return [n] { return main_widgets.nav_buttons[n].handle(); }; };
    auto shows_page = [](int32_t n) {
        return [n] {
            EXPECT_EQ(shown_left_pages(), std::vector<int32_t>{n + 5});
            EXPECT_EQ(marked_nav_buttons(), std::vector<int32_t>{n});
        };
    };
    const Row rows[] = {
        {"the volume drag sets the level and stores Voice and SVoice", {},
         [] { return main_widgets.volume_control.handle(); }, C::VolumeDragged, 40, 55,
         [this] {
             EXPECT_EQ(player_state.volume, 40);
             EXPECT_FLOAT_EQ(audio_engine.volume_attribute(channel), 0.40f);
             EXPECT_EQ(read_setting("Player", "Voice", ""), "40");
             EXPECT_EQ(read_setting("Player", "SVoice", ""), "55");
         }},
        {"the speaker changes the channel only",
         [] {
             player_state.volume = 70;
             write_setting("Player", "Voice", "70");
         },
         [] { return main_widgets.volume_control.handle(); }, C::VolumeSet, 0, 0,
         [this] {
             EXPECT_FLOAT_EQ(audio_engine.volume_attribute(channel), 0.0f);
             EXPECT_EQ(player_state.volume, 70);
             EXPECT_EQ(read_setting("Player", "Voice", ""), "70");
         }},
        {"nav 2 shows page 7", {}, nav(2), C::Click, 0, 0, shows_page(2)},
        {"nav 3 shows page 8", {}, nav(3), C::Click, 0, 0, shows_page(3)},
        {"nav 4 shows page 9", {}, nav(4), C::Click, 0, 0, shows_page(4)},
        {"nav 1 shows the song list's page 6", {}, nav(1), C::Click, 0, 0, shows_page(1)},
        {"the playing row's download button says downloads are closed", [this] { answer_the_box_with_its_message(); },
         [] { return song_list.handle(); }, C::ItemAction, static_cast<int32_t>(SongListAction::Download), 0,
         [this] { EXPECT_EQ(box_message, "暂时不对外开放下载！"); }},
        {"pill 1 on an online song opens nothing and switches nothing",
         [] { player_state.source_type = static_cast<int32_t>(SongSource::Kugou); },
         [] { return main_widgets.segment_selector.handle(); }, C::SegmentChosen, 1, 0,
         [] {
             EXPECT_EQ(shown_left_pages(), std::vector<int32_t>{6});
             EXPECT_TRUE(main_panels[online_panel].is_visible());
             EXPECT_EQ(message_box_open, 0);
         }},
        {"confirming an empty list name adds no group and puts the box away",
         [] {
             creating_list = 1;
             main_widgets.edit_boxes[2].set_text("");
             main_widgets.edit_boxes[2].visible(true);
             main_widgets.text_buttons[1].visible(true);
         },
         [] { return main_widgets.text_buttons[1].handle(); }, C::Click, 0, 0,
         [] {
             EXPECT_EQ(song_list.group_count(), 2);
             EXPECT_FALSE(main_widgets.edit_boxes[2].is_visible());
             EXPECT_FALSE(main_widgets.text_buttons[1].is_visible());
             EXPECT_EQ(creating_list, 0);
             EXPECT_EQ(song_list.height(), main_window.height() - 200) << "Startswo is on by default";
         }},
        {"the back link before any search changes no page",
         [] {
             has_searched = 0;
             main_widgets.back_link.mode(0);
         },
         [] { return main_widgets.back_link.handle(); }, C::Click, 0, 0,
         [] {
             EXPECT_EQ(main_widgets.back_link.mode(), 0);
             EXPECT_FALSE(main_panels[search_panel].is_visible());
             EXPECT_TRUE(main_panels[online_panel].is_visible());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        if (row.before) row.before();
        on_main_widget_event(0, row.widget(), row.code, row.a1, row.a2, 0, 0, 0);
        platform::pump_pending();
        row.check();
    }
}

}  // namespace
