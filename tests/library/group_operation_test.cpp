#include "library/group_operation.h"

#include <gtest/gtest.h>

#include <thread>

#include "library/group_name_cipher.h"
#include "library/library_hooks.h"
#include "library/pending_input.h"
#include "library/song_list_database.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/random.h"
#include "temp_folder.h"
#include "gb_text.h"

namespace {

struct MessageBoxCall {
    std::string title;
    std::string text;
    int32_t icon = 0;
    int32_t buttons = 0;
};

// A program folder with an open song-list database and doubles for the song
// list, the greeting and the message box.
class GroupOperation : public ::testing::Test {
protected:
    void SetUp() override {
        previous_folder = platform::program_folder();
        platform::set_program_folder(program.path());
        std::filesystem::create_directories(program.path() / "BIN" / "config");
        ASSERT_TRUE(open_song_list_database(music_db));
        LibraryHooks hooks;
        hooks.find_group = [this](const std::string& name) {
            for (size_t i = 0; i < groups.size(); ++i) {
                if (decipher_group_name(groups[i], group_name_key) == name) return static_cast<int32_t>(i + 1);
            }
            return 0;
        };
        hooks.add_group = [this](const std::string& table) { groups.push_back(table); };
        hooks.refresh = [this] { ++refreshes; };
        hooks.rename_group = [this](int32_t group, const std::string& name) { renames.emplace_back(group, name); };
        hooks.refresh_anniversary = [this] { ++greeting_refreshes; };
        hooks.show_message_box = [this](const std::string& title, const std::string& text, int32_t icon,
                                        int32_t buttons) {
            boxes.push_back({title, text, icon, buttons});
            return 1;
        };
        hooks.post_to_ui_thread = [this](std::function<void()> work) {
            std::lock_guard lock(posted_mutex);
            posted.push_back(std::move(work));
        };
        install_library_hooks(std::move(hooks));
    }

    void TearDown() override {
        music_db.close();
        install_library_hooks({});
        platform::set_program_folder(previous_folder);
    }

    std::vector<std::string> tables() {
        std::vector<std::string> names;
        Statement statement = music_db.list_tables();
        while (SqliteDatabase::next_row(statement)) names.push_back(SqliteDatabase::column_text(statement, 0));
        SqliteDatabase::finalize(statement);
        return names;
    }

    std::string trace_log() {
        return platform::read_file(program.path() / "BIN" / "config" / "BUG.log").value_or("");
    }

    TempFolder program;
    std::filesystem::path previous_folder;
    std::vector<std::string> groups;
    int refreshes = 0;
    int greeting_refreshes = 0;
    std::vector<std::pair<int32_t, std::string>> renames;
    std::vector<MessageBoxCall> boxes;
    std::mutex posted_mutex;
    std::vector<std::function<void()>> posted;
};

TEST_F(GroupOperation, DatabaseFileLivesUnderTheProgramFolderAndReopens) {
    group_operation(GroupOp::Add, {}, gb("我的收藏"));
    music_db.close();
    // "\Bin" is the "BIN" folder made for the trace log: one folder, any case.
    EXPECT_TRUE(std::filesystem::is_regular_file(program.path() / "BIN" / "List" / "data_music.db"));
    ASSERT_TRUE(open_song_list_database(music_db));
    EXPECT_EQ(tables(), groups);
}

TEST_F(GroupOperation, AddCreatesTheGroupTable) {
    group_operation(GroupOp::Add, {}, gb("默认播放列表"));
    ASSERT_EQ(groups.size(), 1u);
    const std::string& table = groups[0];
    EXPECT_EQ(table.size(), 26u);
    EXPECT_EQ(decipher_group_name(table, group_name_key), gb("默认播放列表"));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(boxes.empty());

    // sqlite_sequence exists now (AUTOINCREMENT) but is never listed as a group.
    EXPECT_TRUE(music_db.table_exists("sqlite_sequence"));
    EXPECT_EQ(tables(), std::vector<std::string>{table});

    Statement statement = music_db.prepare_bound("select sql from sqlite_master where tbl_name=?", {table});
    ASSERT_TRUE(SqliteDatabase::next_row(statement));
    EXPECT_EQ(SqliteDatabase::column_text(statement, 0),
              "CREATE TABLE " + table +
                  gb(" (ID Integer Primary Key AutoIncrement,歌曲名称 VarChar(50),歌曲时间 VarChar(50),"
                     "歌曲路径 VarChar(50),评级 Integer,播放次数 BigInt,歌手 VarChar(50),类型 Integer,"
                     "专辑 VarChar(50),错误 Integer,最后记录 VarChar(50),备注 VarChar(50),颜色 Integer)"));
    SqliteDatabase::finalize(statement);
}

TEST_F(GroupOperation, TwoNamesGiveTwoTables) {
    group_operation(GroupOp::Add, {}, gb("摇滚"));
    group_operation(GroupOp::Add, {}, "Jazz 2");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].size(), 2 + 2 * gb("摇滚").size());
    EXPECT_EQ(groups[1].size(), 2 + 2 * 6u);
    EXPECT_EQ(tables(), groups);
}

TEST_F(GroupOperation, DuplicateNameIsRefusedBeforeAnySql) {
    group_operation(GroupOp::Add, {}, gb("我的收藏"));
    group_operation(GroupOp::Add, {}, gb("我的收藏"));
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_EQ(tables().size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, gb("增加分组重复！"));
    EXPECT_EQ(boxes[0].text, gb("已经存在分组：我的收藏"));
    EXPECT_EQ(boxes[0].icon, 16);
    EXPECT_EQ(boxes[0].buttons, 1);
}

TEST_F(GroupOperation, FailedCreateIsShownAndTraced) {
    // The table name the next draw will give is taken already.
    platform::seed_random(99);
    const std::string salt = random_salt();
    platform::seed_random(99);
    const std::string taken = encipher_group_name_once("Live", group_name_key, salt);
    ASSERT_TRUE(create_group_table(taken));
    platform::seed_random(99);

    group_operation(GroupOp::Add, {}, "Live");
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(refreshes, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, gb("增加分组！"));
    const std::string error = "table " + taken + " already exists";
    EXPECT_EQ(boxes[0].text, gb("增加分组失败，错误信息：") + error);
    EXPECT_EQ(boxes[0].icon, 16);
    EXPECT_NE(trace_log().find("CreateSqldb=NO," + error + gb("—")), std::string::npos) << trace_log();
}

TEST_F(GroupOperation, ClosedDatabaseFailsEveryAdd) {
    music_db.close();
    group_operation(GroupOp::Add, {}, "A");
    group_operation(GroupOp::Add, {}, "B");
    EXPECT_TRUE(groups.empty());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, gb("增加分组！"));
    EXPECT_EQ(boxes[1].text, gb("增加分组失败，错误信息：数据库没有打开"));
}

TEST_F(GroupOperation, HostileNamesAndTitlesStayData) {
    group_operation(GroupOp::Add, {}, "keep");
    const std::string hostile[] = {
        "x');DROP TABLE t;--", "\"; drop table sqlite_master; --", "Test's", "a\"b", gb("東京|\\"), "",
    };
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name);
        const size_t before = groups.size();
        group_operation(GroupOp::Add, {}, name);
        if (name.empty()) {
            EXPECT_EQ(groups.size(), before);  // no table for an empty name
            continue;
        }
        ASSERT_EQ(groups.size(), before + 1);
        EXPECT_EQ(decipher_group_name(groups.back(), group_name_key), name);
        ASSERT_TRUE(music_db.exec_bound("insert into " + quote_identifier(groups.back()) +
                                            " values (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                                        {1, name, "03:15", "/music/" + name, 0, 0, name, 1, gb("未知专辑"), 0, "",
                                         "", 0}));
        Statement statement = music_db.prepare("select * from " + quote_identifier(groups.back()));
        ASSERT_TRUE(SqliteDatabase::next_row(statement));
        EXPECT_EQ(SqliteDatabase::column_text(statement, 1), name);
        EXPECT_EQ(SqliteDatabase::column_text(statement, 3), "/music/" + name);
        SqliteDatabase::finalize(statement);
    }
    EXPECT_EQ(tables(), groups);
    EXPECT_EQ(decipher_group_name(groups.front(), group_name_key), "keep");
}

TEST_F(GroupOperation, OtherOperationsForward) {
    group_operation(GroupOp::Refresh);
    group_operation(GroupOp::Rename, 2, gb("新名字"));
    group_operation(GroupOp::RefreshGreeting);
    group_operation(static_cast<GroupOp>(0), 1, "x");
    group_operation(static_cast<GroupOp>(5), 1, "x");
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(greeting_refreshes, 1);
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(renames[0], (std::pair<int32_t, std::string>{2, gb("新名字")}));
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(boxes.empty());
}

using ThreadedGroupOperation = GroupOperation;

TEST_F(ThreadedGroupOperation, WorkerCallsRunOnTheUiThread) {
    std::thread worker([] {
        group_operation(GroupOp::Refresh);
        group_operation(GroupOp::Add, {}, "from worker");
        group_operation(GroupOp::RefreshGreeting);
    });
    worker.join();
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(groups.empty());
    ASSERT_EQ(posted.size(), 3u);
    for (auto& work : posted) work();
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(greeting_refreshes, 1);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(decipher_group_name(groups[0], group_name_key), "from worker");
}

TEST(ThreadedPendingInput, DispatchesOnlyWaitingInputOnTheUiThread) {
    bool pending = false;
    int dispatched = 0;
    LibraryHooks hooks;
    hooks.has_pending_input = [&] { return pending; };
    hooks.dispatch_pending_messages = [&] { ++dispatched; };
    install_library_hooks(std::move(hooks));

    pump_pending_input();
    EXPECT_EQ(dispatched, 0);
    pending = true;
    pump_pending_input();
    EXPECT_EQ(dispatched, 1);
    std::thread([] { pump_pending_input(); }).join();
    EXPECT_EQ(dispatched, 1);
    install_library_hooks({});
    pump_pending_input();  // no hooks: nothing to do
}

}  // namespace
