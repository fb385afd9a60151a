#include "library/anniversaries.h"

#include <gtest/gtest.h>

#include <thread>

#include "library/library_hooks.h"
#include "library/song_list_database.h"
#include "platform/code_page.h"
#include "platform/program_path.h"
#include "temp_folder.h"
#include "gb_text.h"

// Found by argument-dependent lookup, so beside MarkRecord.
inline bool operator==(const MarkRecord& a, const MarkRecord& b) {
    return a.month == b.month && a.day == b.day && a.text == b.text && a.colour == b.colour;
}

inline void PrintTo(const MarkRecord& r, std::ostream* out) {
    *out << "{" << r.month << ", " << r.day << ", \"" << platform::gb18030_to_utf8(r.text) << "\", " << r.colour << "}";
}

namespace {

class Anniversaries : public ::testing::Test {
protected:
    void SetUp() override {
        previous_folder = platform::program_folder();
        platform::set_program_folder(program.path());
        LibraryHooks hooks;
        hooks.refresh_anniversary = [this] { ++greeting_refreshes; };
        hooks.post_to_ui_thread = [this](std::function<void()> work) { posted.push_back(std::move(work)); };
        install_library_hooks(std::move(hooks));
        mark_records.clear();
    }
    void TearDown() override {
        install_library_hooks({});
        platform::set_program_folder(previous_folder);
    }

    // The file as the outside component would write it, with our key.
    void write_fixture(const std::vector<std::string>& statements) {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(platform::native_path(mark_database_file, platform::MissingFolders::Create),
                            std::string(database_password), OpenMode::Create));
        for (const std::string& sql : statements) ASSERT_TRUE(db.exec(sql)) << sql;
    }

    TempFolder program;
    std::filesystem::path previous_folder;
    int greeting_refreshes = 0;
    std::vector<std::function<void()>> posted;
};

TEST_F(Anniversaries, MissingFileIsCreatedEmpty) {
    load_marks(MarkLoadMode::StartUp);
    EXPECT_TRUE(mark_records.empty());
    EXPECT_TRUE(std::filesystem::exists(platform::native_path(mark_database_file)));
    EXPECT_EQ(mark_db.handle(), nullptr);  // open only while loading
    EXPECT_EQ(greeting_refreshes, 0);
}

TEST_F(Anniversaries, OneEntryPerTableFromItsLastRow) {
    write_fixture({
        "create table m1 (a, b, c, d, e, month, day, text, colour)",
        "insert into m1 values (0, 0, 0, 0, 0, 1, 1, 'first', 1)",
        "insert into m1 values (0, 0, 0, 0, 0, 2, 14, 'second', 2)",
        "insert into m1 values (0, 0, 0, 0, 0, 10, 1, '" + gb("国庆快乐") + "', 255)",
        "create table empty (a, b, c, d, e, month, day, text, colour)",
        "create table narrow (a, b, c, d, e, month)",
        "insert into narrow values (0, 0, 0, 0, 0, 5)",
        "create table \"my day\" (a, b, c, d, e, month, day, text, colour, extra)",
        "insert into \"my day\" values (0, 0, 0, 0, 0, '12', '25', NULL, NULL, 'x')",
        "create table seq (id integer primary key autoincrement, b, c, d, e, month, day, text, colour)",
        "insert into seq values (NULL, 0, 0, 0, 0, 6, 1, 'sequence', 0)",
    });
    load_marks(MarkLoadMode::StartUp);
    const std::vector<MarkRecord> expected = {
        {10, 1, gb("国庆快乐"), 255},
        {0, 0, "", 0},  // no rows
        {0, 0, "", 0},  // too few columns to read
        {12, 25, "", 0},
        {6, 1, "sequence", 0},  // sqlite_sequence itself is no anniversary
    };
    EXPECT_EQ(mark_records, expected);
    EXPECT_EQ(greeting_refreshes, 0);
}

TEST_F(Anniversaries, UnreadableFileLeavesTheListEmpty) {
    std::filesystem::create_directories(program.path() / "Bin" / "List");
    {
        SqliteDatabase other;
        ASSERT_TRUE(other.open(platform::native_path(mark_database_file), std::string("other key"), OpenMode::Create));
        ASSERT_TRUE(other.exec("create table m (a, b, c, d, e, month, day, text, colour)"));
    }
    mark_records = {{1, 1, "old", 0}};
    load_marks(MarkLoadMode::StartUp);
    EXPECT_TRUE(mark_records.empty());
}

using ThreadedAnniversaries = Anniversaries;

TEST_F(ThreadedAnniversaries, ReloadOnAWorkerSwapsTheListOnTheUiThread) {
    write_fixture({
        "create table m (a, b, c, d, e, month, day, text, colour)",
        "insert into m values (0, 0, 0, 0, 0, 3, 8, 'day', 0)",
    });
    mark_records = {{1, 1, "old", 0}, {2, 2, "older", 0}};
    std::thread([] { load_marks(MarkLoadMode::Reload); }).join();
    EXPECT_EQ(mark_records.size(), 2u);  // untouched until the UI thread takes the new list
    EXPECT_EQ(greeting_refreshes, 0);
    ASSERT_EQ(posted.size(), 1u);
    posted[0]();
    EXPECT_EQ(mark_records, (std::vector<MarkRecord>{{3, 8, "day", 0}}));
    EXPECT_EQ(greeting_refreshes, 1);
}

TEST_F(ThreadedAnniversaries, AnOlderReloadNeverReplacesANewerOne) {
    write_fixture({"create table m (a, b, c, d, e, month, day, text, colour)",
                   "insert into m values (0, 0, 0, 0, 0, 1, 1, 'before', 0)"});
    std::thread([] { load_marks(MarkLoadMode::Reload); }).join();
    write_fixture({"insert into m values (0, 0, 0, 0, 0, 2, 2, 'after', 0)"});
    std::thread([] { load_marks(MarkLoadMode::Reload); }).join();
    ASSERT_EQ(posted.size(), 2u);
    posted[1]();
    posted[0]();
    EXPECT_EQ(mark_records, (std::vector<MarkRecord>{{2, 2, "after", 0}}));
    EXPECT_EQ(greeting_refreshes, 1);
}

TEST_F(Anniversaries, ReloadOnTheUiThreadRefreshesAtOnce) {
    write_fixture({"create table m (a, b, c, d, e, month, day, text, colour)",
                   "insert into m values (0, 0, 0, 0, 0, 7, 7, 'x', 0)"});
    load_marks(MarkLoadMode::Reload);
    EXPECT_EQ(mark_records, (std::vector<MarkRecord>{{7, 7, "x", 0}}));
    EXPECT_EQ(greeting_refreshes, 1);
    load_marks(MarkLoadMode::Reload);  // replaces, never appends
    EXPECT_EQ(mark_records.size(), 1u);
}

}  // namespace
