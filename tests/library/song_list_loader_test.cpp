#include "library/song_list_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "library/group_name_cipher.h"
#include "library/library_hooks.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "platform/code_page.h"
#include "platform/program_path.h"
#include "platform/worker_thread.h"
#include "song_list_file_scope.h"
#include "gb_text.h"

namespace {

// A song-list file in a temporary program folder, read into the global
// song_list, which starts and ends each test empty.
class SongListLoader : public ::testing::Test {
protected:
    void SetUp() override {
        file.open();
    }
    void TearDown() override {
        file.close();
    }
    // A group table named after the display name holding titled rows.
    std::string make_table(std::string_view utf8_name, int rows) {
        const std::string table = encipher_group_name(gb(utf8_name), group_name_key);
        EXPECT_TRUE(create_group_table(music_db, table));
        music_db.begin();
        for (int i = 1; i <= rows; ++i) {
            EXPECT_TRUE(music_db.exec_bound(
                "insert into " + table +
                    gb(" (歌曲名称, 歌曲时间, 歌曲路径, 评级, 播放次数, 歌手, 类型, 专辑, 错误, 最后记录, 备注, 颜色)"
                       " values (?1, '3:20', ?2, 5, 7, '歌手', 3, 'album', 1, 'last', 'note', 255)"),
                {std::to_string(i), "/music/" + std::to_string(i) + ".mp3"}));
        }
        music_db.commit();
        return table;
    }

    SongListFileScope file;
};

TEST_F(SongListLoader, TablesBecomeGroupsInOrderWithTheirRows) {
    make_table("一", 3);
    make_table("two", 0);
    make_table("three", 2);
    load_song_lists();
    ASSERT_EQ(song_list.group_count(), 3);
    EXPECT_EQ(song_list.group_name(1), gb("一"));
    EXPECT_EQ(song_list.group_name(2), "two");
    EXPECT_EQ(song_list.group_name(3), "three");
    EXPECT_EQ(song_list.song_count(1), 3);
    EXPECT_EQ(song_list.song_count(2), 0);
    EXPECT_EQ(song_list.song_text(1, "title", 3), "3");
    EXPECT_EQ(song_list.song_number(1, "id", 3), 3);
    EXPECT_EQ(song_list.song_text(1, "time", 1), "3:20");
    EXPECT_EQ(song_list.song_text(1, "path", 2), "/music/2.mp3");
    EXPECT_EQ(song_list.song_number(1, "pj", 1), 5);
    EXPECT_EQ(song_list.song_number(1, "cs", 1), 7);
    EXPECT_EQ(song_list.song_text(1, "gs", 1), gb("歌手"));
    EXPECT_EQ(song_list.song_number(1, "lx", 1), 3);
    EXPECT_EQ(song_list.song_text(1, "zj", 1), "album");
    EXPECT_EQ(song_list.song_number(1, "cw", 1), 1);
    EXPECT_EQ(song_list.song_text(1, "jl", 1), "last");
    EXPECT_EQ(song_list.song_text(1, "bz", 1), "note");
    EXPECT_EQ(song_list.colour(1, 1), 255);
    EXPECT_EQ(song_list.playing_group(), 0);
    EXPECT_TRUE(song_list.loaded());
}

// The start makes the file's key on a worker before the window opens it.
TEST_F(SongListLoader, TheKeyMadeAheadOpensTheSavedFile) {
    make_table("一", 3);
    music_db.close();
    std::thread ahead(derive_song_list_key);
    ahead.join();
    ASSERT_TRUE(open_song_list_database(music_db));
    load_song_lists();
    ASSERT_EQ(song_list.group_count(), 1);
    EXPECT_EQ(song_list.group_name(1), gb("一"));
    EXPECT_EQ(song_list.song_count(1), 3);
}

TEST_F(SongListLoader, NullNumbersReadZero) {
    const std::string table = encipher_group_name("n", group_name_key);
    ASSERT_TRUE(create_group_table(music_db, table));
    ASSERT_TRUE(music_db.exec("insert into " + table + gb(" (歌曲名称) values ('only')")));
    load_song_lists();
    ASSERT_EQ(song_list.song_count(1), 1);
    for (const char* key : {"pj", "cs", "cw", "lx"}) EXPECT_EQ(song_list.song_number(1, key, 1), 0) << key;
    EXPECT_EQ(song_list.colour(1, 1), 0);
    EXPECT_EQ(song_list.song_text(1, "time", 1), "");
}

TEST_F(SongListLoader, AnUnreadableTableLeavesItsGroupEmpty) {
    const uint64_t serial = song_list.group_serial(song_list.add_group("ABCD"));
    SqliteDatabase reader;
    ASSERT_TRUE(open_song_list_database(reader));
    load_group_rows(reader, std::make_shared<const uint64_t>(serial), "no such table");
    EXPECT_EQ(song_list.song_count(1), 0);
}

TEST_F(SongListLoader, AnUnreadableFileGivesAnEmptyListAndStaysAsItIs) {
    make_table("a", 1);
    music_db.close();
    const std::filesystem::path file = platform::native_path(song_list_database_file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a database at all";
    load_song_lists();
    EXPECT_EQ(song_list.group_count(), 0);
    EXPECT_TRUE(song_list.loaded());
    EXPECT_EQ(std::filesystem::file_size(file), 21u);
    std::filesystem::remove(file);
    load_song_lists();
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The UI thread's queue: posted work waits until the test runs it.
class ThreadedSongListLoader : public SongListLoader {
protected:
    void SetUp() override {
        SongListLoader::SetUp();
        LibraryHooks hooks;
        hooks.post_to_ui_thread = [this](std::function<void()> work) {
            std::lock_guard lock(mutex);
            posted.push_back(std::move(work));
        };
        install_library_hooks(std::move(hooks));
    }
    void TearDown() override {
        // A loader still posting must not find its hook going away under it.
        EXPECT_TRUE(platform::wait_for_detached_threads(std::chrono::seconds(60)));
        SongListLoader::TearDown();
    }
    // Runs the oldest posted work; false when none waits.
    bool run_one() {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex);
            if (posted.empty()) return false;
            work = std::move(posted.front());
            posted.pop_front();
        }
        work();
        return true;
    }
    size_t waiting() {
        std::lock_guard lock(mutex);
        return posted.size();
    }

    std::mutex mutex;
    std::deque<std::function<void()>> posted;
};

TEST_F(ThreadedSongListLoader, GroupsArriveInBatchesOnTheUiThread) {
    make_table("big", 1200);
    make_table("small", 2);
    std::thread worker(load_song_lists);
    worker.join();
    // big: group, its batches, refresh; small: group, one batch, refresh; the end.
    const size_t big_batches = (1200 + song_batch_size - 1) / song_batch_size;
    EXPECT_EQ(waiting(), 2 + big_batches + 3 + 1);
    EXPECT_EQ(song_list.group_count(), 0);
    while (run_one()) {
    }
    EXPECT_EQ(song_list.song_count(1), 1200);
    EXPECT_EQ(song_list.song_text(1, "title", 1200), "1200");
    EXPECT_EQ(song_list.song_count(2), 2);
    EXPECT_TRUE(song_list.loaded());
}

TEST_F(ThreadedSongListLoader, RowsFollowTheirGroupThroughRenamesAndDeletes) {
    make_table("first", 3);
    make_table("second", 2 * song_batch_size + 1);
    std::thread worker(load_song_lists);
    worker.join();
    ASSERT_TRUE(run_one());  // first added
    ASSERT_TRUE(run_one());  // its rows
    ASSERT_TRUE(run_one());  // refresh
    ASSERT_TRUE(run_one());  // second added: it moves up and is renamed before its rows come
    song_list.delete_group(1);
    ASSERT_EQ(song_list.group_count(), 1);
    song_list.rename_group(1, "renamed");
    while (run_one()) {
    }
    ASSERT_EQ(song_list.group_count(), 1);
    EXPECT_EQ(song_list.group_name(1), "renamed");
    EXPECT_EQ(song_list.song_count(1), static_cast<int32_t>(2 * song_batch_size + 1));
}

TEST_F(ThreadedSongListLoader, AGroupDeletedBeforeItsRowsDropsThem) {
    make_table("gone", 10);
    std::thread worker(load_song_lists);
    worker.join();
    ASSERT_TRUE(run_one());  // the group
    song_list.delete_group(1);
    while (run_one()) {
    }
    EXPECT_EQ(song_list.group_count(), 0);
    EXPECT_TRUE(song_list.loaded());
}

TEST_F(ThreadedSongListLoader, TheDetachedLoaderFinishes) {
    make_table("a", 50);
    ASSERT_TRUE(start_song_list_loader());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool loaded = false;
    while (!loaded && std::chrono::steady_clock::now() < deadline) {
        if (!run_one()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loaded = song_list.loaded() && song_list.song_count(1) == 50;
    }
    EXPECT_TRUE(loaded);
}

}  // namespace
