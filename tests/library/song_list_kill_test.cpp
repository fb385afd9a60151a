// A writer killed at random moments loses nothing it had committed and
// leaves a file that opens and passes the integrity check.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>

#include "library/group_name_cipher.h"
#include "library/song_list_database.h"
#include "temp_folder.h"

namespace {

constexpr int songs_per_group = 5;
const std::string song_list_key(database_password);
const std::string ready_line = "+\n";  // the child has opened the file (key derivation is slow)

// The child: adds a group with its songs per transaction, forever, and
// reports each table name once its transaction is committed.
[[noreturn]] void write_groups_until_killed(const std::filesystem::path& file, int report_fd, int first, bool logged) {
    SqliteDatabase db;
    if (!db.open(file, song_list_key, OpenMode::Create)) _exit(2);
    if (logged && !db.exec("PRAGMA journal_mode = WAL")) _exit(6);
    // As the program does: commits write the log unsynced, a worker syncs it.
    WalCheckpointer checkpointer;
    auto worker_opens = [&](SqliteDatabase& worker) { return worker.open(file, song_list_key); };
    if (logged && !checkpointer.start(db, worker_opens, song_list_checkpoint_pages, song_list_sync_delay,
                                      song_list_log_ceiling_pages))
        _exit(7);
    if (write(report_fd, ready_line.data(), ready_line.size()) != static_cast<ssize_t>(ready_line.size())) _exit(5);
    for (int n = first;; ++n) {
        const std::string table = encipher_group_name("group " + std::to_string(n), group_name_key);
        if (!db.begin()) _exit(3);
        bool written = create_group_table(db, table);
        for (int song = 1; written && song <= songs_per_group; ++song) {
            written = db.exec_bound("insert into " + quote_identifier(table) + " values (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                                    {song, "title " + std::to_string(song), "03:00", "/music/a.mp3", 0, 0, "artist", 1,
                                     "album", 0, "", "", 0});
        }
        if (!written || !db.commit()) _exit(4);
        const std::string line = table + "\n";
        if (write(report_fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(5);
    }
}

// Reads what the child reports until the deadline (what is there already
// when the deadline has passed), or until `until` has arrived.
void read_reports(int fd, std::chrono::steady_clock::time_point deadline, std::string& buffer,
                  std::string_view until = {}) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd watch{fd, POLLIN, 0};
        if (poll(&watch, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) <= 0) return;
        char chunk[512];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0) return;
        buffer.append(chunk, static_cast<size_t>(got));
        if (!until.empty() && std::string_view(chunk, static_cast<size_t>(got)).find(until) != std::string_view::npos) return;
    }
}

// Seeds above 10 write in WAL mode with the checkpoints and syncs on a
// worker, as the song-list file does; the others with a rollback journal, as
// files of earlier versions do.
class KillDuringWrites : public ::testing::TestWithParam<int> {};

TEST_P(KillDuringWrites, CommittedGroupsSurvive) {
    TempFolder folder;
    const auto file = folder.path() / "data_music.db";
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    std::set<std::string> committed;
    int next_group = 0;
    for (int kill_round = 0; kill_round < 5; ++kill_round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            write_groups_until_killed(file, fds[1], next_group, GetParam() > 10);
        }
        close(fds[1]);
        // Kill after a random number of reported commits plus a random
        // delay, so the kill falls anywhere in a transaction whatever the
        // machine's speed.
        std::string reports;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto commits_before_kill = static_cast<long>(random() % 3);
        while (std::count(reports.begin(), reports.end(), '\n') < 1 + commits_before_kill &&
               std::chrono::steady_clock::now() < give_up) {
            read_reports(fds[0], give_up, reports, "\n");
        }
        read_reports(fds[0], std::chrono::steady_clock::now() + std::chrono::milliseconds(random() % 40), reports);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        read_reports(fds[0], std::chrono::steady_clock::now(), reports);  // lines written before the kill
        close(fds[0]);
        for (size_t start = 0, end; (end = reports.find('\n', start)) != std::string::npos; start = end + 1) {
            if (reports.compare(start, end - start + 1, ready_line) != 0) committed.insert(reports.substr(start, end - start));
        }
        next_group += 1000;

        SqliteDatabase db;
        ASSERT_TRUE(db.open(file, song_list_key)) << "round " << kill_round;
        std::vector<std::string> cells;
        int32_t rows = 0, columns = 0;
        ASSERT_TRUE(db.get_table("PRAGMA integrity_check", cells, rows, columns));
        EXPECT_EQ(cells.back(), "ok");
        std::set<std::string> present;
        Statement listing = db.list_tables();
        while (SqliteDatabase::next_row(listing)) present.insert(SqliteDatabase::column_text(listing, 0));
        SqliteDatabase::finalize(listing);
        for (const std::string& table : committed) EXPECT_TRUE(present.count(table)) << table;
        for (const std::string& table : present) {
            // A group and its songs were committed together or not at all.
            ASSERT_TRUE(db.get_table("select count(*) from " + quote_identifier(table), cells, rows, columns));
            EXPECT_EQ(cells.back(), std::to_string(songs_per_group)) << table;
        }
    }
    EXPECT_FALSE(committed.empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, KillDuringWrites, ::testing::Range(1, 21));

}  // namespace
