#include "shell/main_widget_events.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <fstream>

#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "platform/program_path.h"
#include "temp_folder.h"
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

}  // namespace
