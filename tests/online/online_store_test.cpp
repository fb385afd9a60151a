#include "online/online_store.h"

#include "library/group_name_cipher.h"
#include "library/library_hooks.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "online/hot_keywords.h"
#include "online/search_hooks.h"
#include "platform/code_page.h"
#include "platform/program_path.h"
#include "platform/random.h"
#include "library/song_list_file_scope.h"
#include "temp_folder.h"
#include "gb_text.h"

#include <gtest/gtest.h>

namespace {

OnlineSong online_song(std::string path, std::string title = "title") {
    return {std::move(title), std::move(path), "artist", "album", "note", 7, 6};
}

// A fresh encrypted song-list file in a temporary program folder, read into
// the global song_list, which starts and ends each test empty.
class OnlineStore : public ::testing::Test {
protected:
    void SetUp() override { file.open(); }
    void TearDown() override { file.close(); }
    // Every stored row of the table: the 13 columns as texts.
    std::vector<std::vector<std::string>> stored(const std::string& table) {
        std::vector<std::vector<std::string>> rows;
        Statement s = music_db.prepare("select * from " + quote_identifier(table) + " order by ID");
        while (SqliteDatabase::next_row(s)) {
            std::vector<std::string> row;
            for (int c = 0; c < 13; ++c) row.push_back(SqliteDatabase::column_text(s, c));
            rows.push_back(std::move(row));
        }
        SqliteDatabase::finalize(s);
        return rows;
    }
    std::string default_table() { return song_list.group_table(song_list.find_group(default_list_name)); }

    SongListFileScope file;
};

TEST_F(OnlineStore, TheFirstSongCreatesTheDefaultGroupWithIdZeroAndTheNextTakesOne) {
    song_list.mark_loaded();
    int32_t group = 9, row = 9;
    add_to_default_list(online_song("hash-1", "one"), group, row);
    EXPECT_EQ(group, 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(song_list.group_name(1), gb("默认播放列表"));
    add_to_default_list(online_song("hash-2", "two"), group, row);
    EXPECT_EQ(row, 2);
    const auto rows = stored(default_table());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"0", "one", "", "hash-1", "0", "0", "artist", "6", "album", "0", "",
                                                 "note", "7"}));
    EXPECT_EQ(rows[1][0], "1");
    EXPECT_EQ(song_list.song_number(1, "id", 2), 1);
    EXPECT_EQ(song_list.song_text(1, "title", 2), "two");
    EXPECT_EQ(song_list.song_number(1, "lx", 2), 6);
    EXPECT_EQ(song_list.song_text(1, "bz", 2), "note");
    EXPECT_EQ(song_list.colour(1, 2), 7);
}

TEST_F(OnlineStore, APathAnyGroupHoldsNamesThatRowAndStoresNothing) {
    song_list.mark_loaded();
    const std::string other = encipher_group_name("mine", group_name_key);
    ASSERT_TRUE(create_group_table(other));
    const int32_t mine = song_list.add_group(other);
    NewSong held;
    held.path = "hash-1";
    song_list.add_song(mine, held);
    song_list.add_song(mine, NewSong{});
    int32_t group = 0, row = 0;
    add_to_default_list(online_song("hash-1"), group, row);
    EXPECT_EQ(group, mine);
    EXPECT_EQ(row, 1);
    ASSERT_EQ(song_list.find_group(default_list_name), 2);  // created all the same
    EXPECT_EQ(song_list.song_count(2), 0);
    EXPECT_TRUE(stored(default_table()).empty());
}

TEST_F(OnlineStore, HostileTextsAreStoredAsTheyAre) {
    song_list.mark_loaded();
    const std::vector<std::string> texts = {"x');DROP TABLE t;--",
                                            "it's \"quoted\"",
                                            "\xD5\x5C'",  // 誠 then a quote
                                            "\x96\x7C",
                                            "%s\\n",
                                            std::string("a\0b", 3)};
    int32_t group = 0, row = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        add_to_default_list({texts[i], "path-" + std::to_string(i), texts[i], texts[i], texts[i], 0, 3}, group, row);
        EXPECT_EQ(row, static_cast<int32_t>(i + 1));
    }
    const auto rows = stored(default_table());
    ASSERT_EQ(rows.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i][1], texts[i]);
        EXPECT_EQ(rows[i][6], texts[i]);
        EXPECT_EQ(rows[i][8], texts[i]);
        EXPECT_EQ(rows[i][11], texts[i]);
    }
    EXPECT_EQ(song_list.group_count(), 1);
}

TEST_F(OnlineStore, AnIdTakenByAScannedSongGivesTheLargestPlusOne) {
    song_list.mark_loaded();
    const std::string table = encipher_group_name(default_list_name, group_name_key);
    ASSERT_TRUE(create_group_table(table));
    const int32_t group = song_list.add_group(table);
    for (int32_t id : {1, 2}) {  // the folder scan numbers from count + 1
        ASSERT_TRUE(music_db.exec_bound("insert into " + table + " (ID, " + gb("歌曲路径") + ") values (?1, ?2)",
                                        {id, "/m/" + std::to_string(id)}));
        NewSong scanned;
        scanned.id = id;
        scanned.path = "/m/" + std::to_string(id);
        song_list.add_song(group, scanned);
    }
    int32_t out_group = 0, row = 0;
    add_to_default_list(online_song("hash"), out_group, row);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(song_list.song_number(group, "id", 3), 3);
    EXPECT_EQ(stored(table).back()[0], "3");
}

// The IDs are asked of the group as it is after a removal, also when they
// were asked before it: the count is free again, or the largest + 1 follows.
TEST_F(OnlineStore, AfterARemovalTheIdIsTheCountWhenFreeElseTheLargestPlusOne) {
    struct Case {
        const char* name;
        int32_t removed_row;  // of the rows with IDs 0-4
        const char* id;
    };
    const Case cases[] = {
        {"the largest went: the count is free", 5, "4"},
        {"a middle one went: the count is held", 3, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        song_list.mark_loaded();
        int32_t group = 0, row = 0;
        for (int i = 0; i < 5; ++i) add_to_default_list(online_song("hash-" + std::to_string(i)), group, row);
        ASSERT_TRUE(song_list.remove_song(group, c.removed_row));
        add_to_default_list(online_song("new"), group, row);
        ASSERT_EQ(row, 5);
        EXPECT_EQ(std::to_string(song_list.song_number(group, "id", row)), c.id);
        const auto rows = stored(default_table());
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows.back()[0], c.id);
        EXPECT_EQ(rows.back()[3], "new");
        song_list.delete_group(group);
    }
}

TEST_F(OnlineStore, AFailedInsertAddsNoRowAndAnswersNothingToPlay) {
    song_list.mark_loaded();
    int32_t group = 0, row = 0;
    add_to_default_list(online_song("hash-1"), group, row);
    ASSERT_TRUE(music_db.drop_table(default_table()));
    add_to_default_list(online_song("hash-2"), group, row);
    EXPECT_EQ(group, 0);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(song_list.song_count(1), 1);
}

TEST_F(OnlineStore, CheckedSongsAreStoredInOneTransactionOrNotAtAll) {
    song_list.mark_loaded();
    int32_t group = 0, row = 0;
    add_to_default_list(online_song("held"), group, row);
    EXPECT_TRUE(add_songs_to_default_list({online_song("a"), online_song("held"), online_song("b"), online_song("a")}));
    ASSERT_EQ(song_list.song_count(1), 3);
    EXPECT_EQ(song_list.song_text(1, "path", 2), "a");
    EXPECT_EQ(song_list.song_text(1, "path", 3), "b");
    EXPECT_EQ(stored(default_table()).size(), 3u);

    ASSERT_TRUE(music_db.drop_table(default_table()));
    EXPECT_FALSE(add_songs_to_default_list({online_song("c"), online_song("d")}));
    EXPECT_EQ(song_list.song_count(1), 3);
    EXPECT_FALSE(music_db.table_exists(default_table()));  // the rollback left nothing behind
}

// A fresh process (ctest runs each test alone) has not loaded its song lists.
TEST_F(OnlineStore, AddsMadeBeforeTheSongListsAreLoadedWaitForThem) {
    if (song_list.loaded()) GTEST_SKIP() << "song_list was loaded by an earlier test of this process";
    // The default group is stored but not yet read in.
    const std::string table = encipher_group_name(default_list_name, group_name_key);
    ASSERT_TRUE(create_group_table(table));
    search_results.add_item({.title = "t", .path = "hash"});
    search_results.check_all(1);
    connect_search_results_store();
    search_results.add_checked_to_default_list();
    search_results.clear();  // a new search meanwhile takes nothing away
    EXPECT_EQ(song_list.group_count(), 0);
    song_list.add_group(table);  // the loader reads it in
    song_list.mark_loaded();
    EXPECT_EQ(song_list.group_count(), 1);
    ASSERT_EQ(song_list.song_count(1), 1);
    EXPECT_EQ(song_list.song_text(1, "path", 1), "hash");
    EXPECT_EQ(stored(table).size(), 1u);
    search_results.on_add_checked = nullptr;
}

TEST(RenamingGroup, SetAndRead) {
    EXPECT_EQ(renaming_group(5, 0), 0);
    EXPECT_EQ(renaming_group(5, 1), 5);
    EXPECT_EQ(renaming_group(0, 0), 5);
    EXPECT_EQ(renaming_group(0, 1), 0);
    EXPECT_EQ(group_being_renamed, 0);
}

class HotKeyword : public ::testing::Test {
protected:
    void SetUp() override {
        hot_keywords.clear();
        OnlineHooks hooks;
        hooks.catalogue.kg_sokeyword = [this] { return answer; };
        hooks.search_box_text = [this] { return box; };
        hooks.set_search_box_text = [this](const std::string& text) { box = text; };
        install_online_hooks(std::move(hooks));
    }
    void TearDown() override {
        install_online_hooks({});
        hot_keywords.clear();
    }
    std::string answer;
    std::string box = "typed";
};

TEST_F(HotKeyword, NoWordsLeaveTheSearchBoxAlone) {
    show_hot_keyword(0);
    EXPECT_EQ(box, "typed");
    show_hot_keyword(1);  // an empty answer
    EXPECT_EQ(box, "typed");
    EXPECT_TRUE(hot_keywords.empty());
}

TEST_F(HotKeyword, ASeededChoiceAmongTheFetchedWordsAndAnEmptyAnswerKeepsThem) {
    answer = "one|two||" + std::string("\x96\x7C") + "|";
    platform::seed_random(7);
    show_hot_keyword(1);
    EXPECT_EQ(hot_keywords, (std::vector<std::string>{"one", "two", "", "\x96\x7C"}));
    const std::string first = box;
    EXPECT_NE(std::find(hot_keywords.begin(), hot_keywords.end(), first), hot_keywords.end());
    platform::seed_random(7);
    answer.clear();
    show_hot_keyword(1);
    EXPECT_EQ(hot_keywords.size(), 4u);
    EXPECT_EQ(box, first);  // the same seed, the same choice
}

TEST_F(HotKeyword, TheLoadersWordNeverReplacesTextTypedMeanwhile) {
    show_fetched_hot_keyword({"hot"}, "before");
    EXPECT_EQ(box, "typed");
    EXPECT_EQ(hot_keywords, std::vector<std::string>{"hot"});
    show_fetched_hot_keyword({"hot"}, "typed");
    EXPECT_EQ(box, "hot");
    box = "mine";
    show_hot_keyword(0);  // the back link replaces it
    EXPECT_EQ(box, "hot");
}

}  // namespace
