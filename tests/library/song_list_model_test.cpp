#include <gtest/gtest.h>

#include <functional>

#include "library/group_operation.h"
#include "library/song_list_text.h"
#include "song_list_fixture.h"

namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

class SongListModel : public SongListFixture {
protected:
    void SetUp() override {
        SongListFixture::SetUp();
        list.set_clock([this] { return now; });
    }
    std::tm now = at(2024, 5, 3, 14, 5, 9);
};

struct UpdateCase {
    const char* name;
    std::function<void(SongListView&)> edit;
    const char* column;
    std::string stored;                                    // the column afterwards, on success
    std::function<std::string(const SongListView&)> read;  // the record's field
    std::string before;                                    // the field before the edit
    bool changes_on_failure;                               // the record changes whatever the statement does
    bool redraws;
    int statements;
};

std::vector<UpdateCase> update_cases() {
    auto text = [](const char* key) { return [key](const SongListView& l) { return l.song_text(1, key, 1); }; };
    auto number = [](const char* key) {
        return [key](const SongListView& l) { return std::to_string(l.song_number(1, key, 1)); };
    };
    const std::string hostile = "x');DROP TABLE t;--";
    return {
        {"set_rating", [](SongListView& l) { l.set_rating(1, 1, 5); }, "评级", "5", number("pj"), "0", false, true, 1},
        {"set_album", [=](SongListView& l) { l.set_album(1, 1, hostile); }, "专辑", hostile, text("zj"), "", false,
         true, 1},
        {"set_artist", [](SongListView& l) { l.set_artist(1, 1, gb("東億😀")); }, "歌手", gb("東億😀"), text("gs"), "",
         false, true, 1},
        {"count_play", [](SongListView& l) { l.count_play(1, 1); }, "播放次数", "1", number("cs"), "0", false, false,
         1},
        {"touch_last_played", [](SongListView& l) { l.touch_last_played(1, 1); }, "最后记录",
         gb("2024年5月3日14时5分9秒"), text("jl"), "", false, false, 1},
        {"set_duration", [](SongListView& l) { l.set_duration(1, 1, "4:05"); }, "歌曲时间", "4:05", text("time"),
         "3:20", true, true, 1},
        {"set_colour", [](SongListView& l) { l.set_colour(1, 1, 65535); }, "颜色", "65535",
         [](const SongListView& l) { return std::to_string(l.colour(1, 1)); }, "0", true, true, 1},
        {"mark_failed", [](SongListView& l) { l.mark_failed(1, 1); }, "错误", "1", number("cw"), "0", true, false, 1},
        {"set_downloaded_path", [](SongListView& l) { l.set_downloaded_path(1, 1, "a'b.mp3"); }, "歌曲路径", "<path>",
         text("path"), "", false, false, 2},
    };
}

TEST_F(SongListModel, UpdatesChangeTheRecordAsTheirRulesSay) {
    for (bool fail : {false, true}) {
        for (const UpdateCase& c : update_cases()) {
            SCOPED_TRACE(std::string(c.name) + (fail ? " failing" : " succeeding"));
            list.delete_all_groups();
            make_group("g", {"song"});
            const int32_t id = list.song_number(1, "id", 1);
            if (fail) {
                ASSERT_TRUE(music_db.drop_table(list.group_table(1)));
            }
            count_from_here();
            c.edit(list);
            EXPECT_EQ(statements, fail ? 0 : c.statements);  // a statement on a dropped table never runs
            EXPECT_EQ(list.paints > 0, c.redraws && (!fail || c.changes_on_failure));
            const std::string field = c.read(list);
            if (fail && !c.changes_on_failure) {
                EXPECT_EQ(field, c.before);
                continue;
            }
            EXPECT_NE(field, c.before);
            if (fail) continue;
            const std::string expected =
                c.stored == "<path>" ? platform::utf8_to_gb18030((program.path() / "song").string() + "/a'b.mp3")
                                     : c.stored;
            EXPECT_EQ(field, expected);
            EXPECT_EQ(stored(1, c.column, id), expected);
        }
    }
    EXPECT_TRUE(balloons.empty());
}

TEST_F(SongListModel, DownloadedPathMakesTheSongLocal) {
    make_group("g", {"song"});
    music_db.exec(gb("update ") + list.group_table(1) + gb(" set 类型=3"));
    list.delete_all_groups();
    make_group("g", {"song"});
    NewSong online;
    online.kind = 3;
    list.add_song(1, online);
    list.set_downloaded_path(1, 2, "x.mp3");
    EXPECT_EQ(list.song_number(1, "lx", 2), 1);
}

TEST_F(SongListModel, UnchangedDurationRunsNothingButColourAlwaysRuns) {
    make_group("g", {"song"});
    count_from_here();
    list.set_duration(1, 1, "3:20");
    EXPECT_EQ(statements, 0);
    EXPECT_EQ(list.paints, 0);
    list.set_colour(1, 1, 0);
    EXPECT_EQ(statements, 1);
}

TEST_F(SongListModel, TwoStampsInOneSecondRunOneStatement) {
    make_group("g", {"song"});
    count_from_here();
    list.touch_last_played(1, 1);
    list.touch_last_played(1, 1);
    EXPECT_EQ(statements, 1);
    now.tm_sec = 10;
    list.touch_last_played(1, 1);
    EXPECT_EQ(statements, 2);
    EXPECT_EQ(list.song_text(1, "jl", 1), gb("2024年5月3日14时5分10秒"));
}

TEST_F(SongListModel, OutOfRangeIndexesDoNothing) {
    make_group("g", {"song"});
    count_from_here();
    for (auto [group, song] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {2, 1}, {1, 0}, {1, 2}, {-1, -1}}) {
        list.set_rating(group, song, 5);
        list.set_album(group, song, "a");
        list.set_artist(group, song, "a");
        list.mark_failed(group, song);
        list.set_title_text(group, song, "a");
        list.count_play(group, song);
        list.set_downloaded_path(group, song, "a");
        list.set_duration(group, song, "a");
        list.set_colour(group, song, 1);
        list.touch_last_played(group, song);
        list.stop_if_playing(group, song);
        EXPECT_FALSE(list.remove_song(group, song));
        list.set_current_song(group, song);
        list.set_playing_song(group, song);
        EXPECT_EQ(list.song_text(group, "title", song), "");
        EXPECT_EQ(list.colour(group, song), 0);
    }
    for (int32_t group : {0, 2, -3}) {
        list.collapse_group(group);
        list.toggle_group(group);
        list.rename_group(group, "x");
        list.clear_group(group);
        list.delete_group(group);
        EXPECT_EQ(list.add_song(group, {}), -1);
        EXPECT_EQ(list.group_name(group), "");
        EXPECT_EQ(list.group_table(group), "");
        EXPECT_EQ(list.song_count(group), 0);
        EXPECT_EQ(list.is_expanded(group), 0);
    }
    EXPECT_EQ(statements, 0);
    EXPECT_EQ(list.playing_group(), 0);
    EXPECT_EQ(list.group_count(), 1);
    EXPECT_EQ(list.song_text(1, "title", 1), "song");
}

TEST_F(SongListModel, KeysAreCaseFreeAndOnlyTheListedOnesRead) {
    make_group("g", {"Song"});
    list.set_colour(1, 1, 5);
    list.set_rating(1, 1, 5);
    EXPECT_EQ(list.song_text(1, "TITLE", 1), "Song");
    EXPECT_EQ(list.song_text(1, "Time", 1), "3:20");
    EXPECT_EQ(list.song_text(1, "ys", 1), "");
    EXPECT_EQ(list.song_number(1, "ys", 1), 0);
    EXPECT_EQ(list.song_number(1, "PJ", 1), 5);
    EXPECT_EQ(list.song_number(1, "lx", 1), 1);
    EXPECT_EQ(list.song_number(1, "title", 1), 0);
}

TEST_F(SongListModel, FindingIsByteExact) {
    make_group("Rock", {"a", "b"});
    make_group("Jazz", {"c"});
    EXPECT_EQ(list.find_group("Jazz"), 2);
    EXPECT_EQ(list.find_group("jazz"), 0);
    list.set_downloaded_path(2, 1, "c.mp3");
    int32_t group = 9, song = 9;
    EXPECT_FALSE(list.find_song_by_path("nothing", group, song));
    EXPECT_EQ(group, 9);
    EXPECT_TRUE(list.find_song_by_path(list.song_text(2, "path", 1), group, song));
    EXPECT_EQ(group, 2);
    EXPECT_EQ(song, 1);
}

TEST_F(SongListModel, LocalSearchFindsEachSongOnce) {
    make_group("g", {"Intro", "Love Song"});
    list.set_album(1, 1, "LOVE album");
    list.set_artist(1, 1, "love singer");
    const std::vector<LocalSongMatch> matches = list.search_local("love");
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].title, "Intro");
    EXPECT_EQ(matches[0].album, "LOVE album");
    EXPECT_EQ(matches[0].group, 1);
    EXPECT_EQ(matches[0].song, 1);  // the index, not the ID
    EXPECT_EQ(matches[1].song, 2);
    EXPECT_TRUE(list.search_local("nothing").empty());
}

// Group 1 holds songs 1-5, group 2 songs 6-8; song 3 of group 1 plays.
class SongListRemoval : public SongListModel {
protected:
    void SetUp() override {
        SongListModel::SetUp();
        fill();
    }
    void fill() {
        make_group("one", {"1", "2", "3", "4", "5"});
        make_group("two", {"6", "7", "8"});
        list.set_current_song(1, 3);
        player_state.list_id = 1;
        player_state.row = 3;
    }
    std::string playing_title() { return list.song_text(list.playing_group(), "title", list.playing_song()); }
};

TEST_F(SongListRemoval, IndexesFollowTheRemovedRow) {
    struct Case {
        int32_t group, song;
        int32_t playing, current, row, list_id;
        std::string playing_title;
    };
    const Case cases[] = {
        {1, 3, 0, 0, 0, 0, ""},   // the playing row
        {1, 1, 2, 2, 2, 1, "3"},  // a row above it
        {1, 5, 3, 3, 3, 1, "3"},  // below it
        {2, 1, 3, 3, 3, 1, "3"},  // another group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + "," + std::to_string(c.song));
        list.delete_all_groups();
        fill();
        const std::string title = list.song_text(c.group, "title", c.song);
        const int32_t rows = row_count(c.group);
        EXPECT_TRUE(list.remove_song(c.group, c.song));
        EXPECT_EQ(row_count(c.group), rows - 1);
        EXPECT_EQ(list.removed_song().title, title);
        EXPECT_EQ(list.playing_song(), c.playing);
        EXPECT_EQ(list.current_song(), c.current);
        EXPECT_EQ(player_state.row, c.row);
        EXPECT_EQ(player_state.list_id, c.list_id);
        if (c.playing != 0) {
            EXPECT_EQ(playing_title(), c.playing_title);
        }
    }
}

TEST_F(SongListRemoval, RemovingTheLastRowsLeavesTheGroupAndItsTable) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(list.remove_song(2, 1));
    EXPECT_FALSE(list.remove_song(2, 1));
    EXPECT_EQ(list.group_count(), 2);
    EXPECT_EQ(row_count(2), 0);
}

TEST_F(SongListRemoval, AFailedDeleteChangesNothing) {
    ASSERT_TRUE(music_db.drop_table(list.group_table(1)));
    EXPECT_FALSE(list.remove_song(1, 1));
    EXPECT_EQ(list.song_count(1), 5);
    EXPECT_EQ(list.playing_song(), 3);
}

TEST_F(SongListRemoval, ClearingTheExpandedGroupCollapsesIt) {
    list.expand_only(2);
    list.clear_group(2);
    EXPECT_EQ(list.expanded_group(), 0);
    EXPECT_EQ(list.song_count(2), 0);
    EXPECT_EQ(row_count(2), 0);
    EXPECT_EQ(list.playing_group(), 1);
}

TEST_F(SongListRemoval, ClearingThePlayingGroupForgetsItEvenWhenTheDeleteFails) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        list.delete_all_groups();
        fill();
        if (fail) {
            ASSERT_TRUE(music_db.drop_table(list.group_table(1)));
        }
        list.clear_group(1);
        EXPECT_EQ(list.playing_group(), 0);
        EXPECT_EQ(list.pointed_group(), 0);
        EXPECT_EQ(list.song_count(1), fail ? 5 : 0);
        EXPECT_EQ(list.song_text(1, "title", 3).empty(), !fail);
        EXPECT_EQ(balloons.size(), fail ? 1u : 0u);
        if (fail) {
            EXPECT_EQ(balloons[0].title, gb("清空分组！"));
            EXPECT_EQ(balloons[0].text.rfind(gb("清空分组失败，错误信息："), 0), 0u);
            EXPECT_EQ(balloons[0].icon, 3);
        }
        balloons.clear();
    }
}

TEST_F(SongListRemoval, DeletingAGroupKeepsTheOthersNamed) {
    struct Case {
        int32_t deleted;
        int32_t playing_group, list_id, row, pointed_group;
    };
    make_group("three", {"9"});
    const Case cases[] = {
        {1, 0, 0, 0, 0},  // the playing group
        {2, 1, 1, 3, 1},  // after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        list.delete_all_groups();
        fill();
        make_group("three", {"9"});
        const std::string table = list.group_table(c.deleted);
        list.delete_group(c.deleted);
        EXPECT_FALSE(music_db.table_exists(table));
        EXPECT_EQ(list.group_count(), 2);
        EXPECT_EQ(list.playing_group(), c.playing_group);
        EXPECT_EQ(player_state.list_id, c.list_id);
        EXPECT_EQ(player_state.row, c.row);
        EXPECT_EQ(list.pointed_group(), c.pointed_group);
    }
    // Before the playing group: everything moves up with it.
    list.delete_all_groups();
    make_group("zero", {"0"});
    make_group("one", {"1", "2", "3"});
    list.set_current_song(2, 3);
    player_state.list_id = 2;
    player_state.row = 3;
    list.delete_group(1);
    EXPECT_EQ(list.playing_group(), 1);
    EXPECT_EQ(list.pointed_group(), 1);
    EXPECT_EQ(player_state.list_id, 1);
    EXPECT_EQ(player_state.row, 3);
    EXPECT_EQ(list.song_text(list.playing_group(), "title", list.playing_song()), "3");
}

TEST_F(SongListRemoval, AFailedGroupDeleteIsShown) {
    music_db.close();
    list.delete_group(2);
    EXPECT_EQ(list.group_count(), 2);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].title, gb("错误信息！"));
}

TEST_F(SongListRemoval, DeletingAllGroupsDropsEveryTable) {
    const std::string one = list.group_table(1), two = list.group_table(2);
    list.delete_all_groups();
    EXPECT_EQ(list.group_count(), 0);
    EXPECT_FALSE(music_db.table_exists(one));
    EXPECT_FALSE(music_db.table_exists(two));
    EXPECT_EQ(list.playing_group(), 0);
    EXPECT_EQ(player_state.list_id, 0);
}

TEST_F(SongListRemoval, CurrentSongIsNoLongerFailed) {
    list.mark_failed(2, 2);
    EXPECT_EQ(stored(2, "错误", list.song_number(2, "id", 2)), "1");
    list.set_current_song(2, 2);
    EXPECT_EQ(list.song_number(2, "cw", 2), 0);
    EXPECT_EQ(stored(2, "错误", list.song_number(2, "id", 2)), "0");
    EXPECT_EQ(list.playing_group(), 2);
    EXPECT_EQ(list.pointed_group(), 2);
    EXPECT_EQ(list.song_text(1, "title", 3), "3");
}

TEST_F(SongListRemoval, StopIfPlayingStopsOnlyThePlayingRow) {
    list.stop_if_playing(1, 2);
    EXPECT_EQ(stops, 0);
    list.stop_if_playing(1, 3);
    EXPECT_EQ(stops, 1);
    install_library_hooks({});  // no playback installed: nothing happens
    list.stop_if_playing(1, 3);
}

TEST_F(SongListModel, RenameKeepsTheGroupAndShowsAFailure) {
    make_group("old", {"a"});
    list.rename_group(1, gb("新名字"));
    EXPECT_EQ(list.group_name(1), gb("新名字"));
    EXPECT_EQ(decipher_group_name(list.group_table(1), group_name_key), gb("新名字"));
    EXPECT_TRUE(music_db.table_exists(list.group_table(1)));
    EXPECT_EQ(row_count(1), 1);
    make_group("other", {});
    list.rename_group(2, gb("新名字"));  // no duplicate test, but the table name differs by its salt
    music_db.close();
    list.rename_group(1, "x");
    ASSERT_FALSE(balloons.empty());
    EXPECT_EQ(balloons.back().title, gb("修改分组！"));
    EXPECT_EQ(list.group_name(1), gb("新名字"));
}

TEST_F(SongListModel, GroupOperationReachesTheSongList) {
    LibraryHooks hooks;
    connect_song_list_hooks(hooks);
    install_library_hooks(std::move(hooks));
    group_operation(GroupOp::Add, {}, gb("我的收藏"));
    ASSERT_EQ(song_list.group_count(), 1);
    EXPECT_EQ(song_list.group_name(1), gb("我的收藏"));
    EXPECT_EQ(song_list.find_group(gb("我的收藏")), 1);
    group_operation(GroupOp::Rename, 1, "B");
    EXPECT_EQ(song_list.group_name(1), "B");
    song_list.delete_all_groups();
}

TEST_F(SongListModel, AddedGroupsAreCollapsedAndEmpty) {
    EXPECT_EQ(list.add_song(0, {}), -1);
    const std::string table = encipher_group_name("a", group_name_key);
    EXPECT_EQ(list.add_group(table), 1);
    EXPECT_EQ(list.add_group(table), 2);  // the caller checks duplicates
    EXPECT_EQ(list.group_name(2), "a");
    EXPECT_EQ(list.is_expanded(1), 0);
    NewSong song;
    song.title = "t";
    EXPECT_EQ(list.add_song(2, song), 1);
    EXPECT_EQ(list.add_song(2, song), 2);
    EXPECT_EQ(list.total_song_count(), 2);
    EXPECT_NE(list.group_serial(1), list.group_serial(2));
    EXPECT_EQ(list.group_by_serial(list.group_serial(2)), 2);
}

TEST_F(SongListModel, ExpandingKeepsOneGroupOpen) {
    make_group("a", {"1"});
    make_group("b", {"2"});
    list.toggle_group(1);
    EXPECT_EQ(list.expanded_group(), 1);
    list.toggle_group(2);
    EXPECT_EQ(list.expanded_group(), 2);
    EXPECT_EQ(list.is_expanded(1), 0);
    list.toggle_group(2);
    EXPECT_EQ(list.expanded_group(), 0);
    list.expand_only(1);
    list.collapse_group(1);
    EXPECT_EQ(list.expanded_group(), 0);
}

TEST_F(SongListModel, CloneCopiesTheLists) {
    make_group("a", {"1", "2"});
    list.set_current_song(1, 2);
    std::unique_ptr<SongListView> copy = list.clone();
    list.delete_all_groups();
    EXPECT_EQ(copy->group_count(), 1);
    EXPECT_EQ(copy->song_text(1, "title", 2), "2");
    EXPECT_EQ(copy->playing_song(), 2);
}

TEST_F(SongListModel, CloneHasAScrollBarOfItsOwnWithTheSameValues) {
    make_group("a", std::vector<std::string>(30, "x"));
    list.expand_only(1);
    list.refresh();
    list.set_scroll_bar_colour(0x123456);
    ScrollBar& bar = list.scroll_bar();
    ASSERT_GT(bar.maximum(), 100);
    bar.position(100);
    const int32_t maximum = bar.maximum();
    std::unique_ptr<SongListView> copy = list.clone();
    bar.position(0);
    list.set_scroll_bar_colour(0x654321);
    ScrollBar& copied = copy->scroll_bar();
    EXPECT_EQ(copied.maximum(), maximum);
    EXPECT_EQ(copied.minimum(), 0);
    EXPECT_EQ(copied.position(), 100);
    EXPECT_EQ(copied.colour(true), 0x123456u);
    EXPECT_EQ(copied.colour(false, true), 0x123456u);
    EXPECT_EQ(copied.colour(false, false, true), bar.colour(false, false, true));
    EXPECT_EQ(copied.rect(), bar.rect());
    EXPECT_NE(copied.self_ref(), bar.self_ref()) << "a bar of its own";
}

TEST_F(SongListModel, LoadedWorkWaits) {
    int runs = 0;
    list.when_loaded([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    list.mark_loaded();
    EXPECT_EQ(runs, 1);
    list.when_loaded([&] { ++runs; });
    EXPECT_EQ(runs, 2);
}

}  // namespace
