// Song-list database speed on an encrypted file, for 10,000 and 100,000
// songs: writing them into one group in one transaction (goal under 0.5 s for
// 100,000), and loading every group with its songs through the song-list
// loader (goal under 150 ms cold for 100,000). Cold opens a fresh connection
// as the loader does at the program's start: empty page cache, the file's key
// already made when the UI thread opened the file (a file's first open in a
// process alone pays for it, BM_OpenFirstTime). Warm loads again on the open
// connection. Stepping over the rows alone shows the database's share.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "library/group_name_cipher.h"
#include "library/song_list_database.h"
#include "library/song_list_loader.h"
#include "library/song_list_view.h"
#include "platform/code_page.h"

namespace {

constexpr int group_count = 5;

std::filesystem::path bench_file(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("song-list-bench-" + std::to_string(::getpid()) + "-" + name + ".db");
}

void remove_file(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

bool open_file(SqliteDatabase& db, const std::filesystem::path& file) {
    return db.open(file, std::string(database_password), OpenMode::Create);
}

void insert_songs(SqliteDatabase& db, const std::string& table, int count) {
    const std::string insert = "insert into " + quote_identifier(table) + " values (?,?,?,?,?,?,?,?,?,?,?,?,?)";
    const std::string album = platform::utf8_to_gb18030("未知专辑");
    db.begin();
    for (int id = 1; id <= count; ++id) {
        const std::string title = platform::utf8_to_gb18030("歌手 - 歌曲 ") + std::to_string(id);
        db.exec_bound(insert, {id, title, "04:05", "/home/user/music/" + title + ".mp3", 0, 0, "artist", 1, album,
                               0, "", "", 0});
    }
    db.commit();
}

// A file of `songs` songs in five groups, made once per run.
const std::filesystem::path& song_list_file(int songs) {
    struct Files {
        std::map<int, std::filesystem::path> paths;
        ~Files() {
            for (const auto& [songs, path] : paths) remove_file(path);
        }
    };
    static Files files;
    auto [at, made] = files.paths.emplace(songs, bench_file(std::to_string(songs)));
    if (made) {
        remove_file(at->second);
        SqliteDatabase db;
        open_file(db, at->second);
        for (int group = 0; group < group_count; ++group) {
            const std::string table = encipher_group_name("group " + std::to_string(group), group_name_key);
            create_group_table(db, table);
            insert_songs(db, table, songs / group_count);
        }
    }
    return at->second;
}

// Every group with its songs, read by the song-list loader into song_list.
// On the thread that owns the list the loader hands its batches over at once.
size_t load_every_group(SqliteDatabase& db) {
    Statement listing = db.list_tables();
    while (SqliteDatabase::next_row(listing)) {
        const std::string table = SqliteDatabase::column_text(listing, 0);
        const auto group = std::make_shared<const uint64_t>(song_list.group_serial(song_list.add_group(table)));
        load_group_rows(db, group, table);
    }
    SqliteDatabase::finalize(listing);
    const auto loaded = static_cast<size_t>(song_list.total_song_count());
    song_list.delete_all_groups();  // music_db is closed: only the list empties
    return loaded;
}

// The database's share of a load: every row stepped over and its cells'
// lengths read, with no text converted and no record built.
size_t step_every_row(SqliteDatabase& db) {
    size_t bytes = 0;
    Statement listing = db.list_tables();
    while (SqliteDatabase::next_row(listing)) {
        Statement rows = db.prepare("select * from " + quote_identifier(SqliteDatabase::column_text(listing, 0)));
        while (SqliteDatabase::next_row(rows))
            for (int column = 0; column < 13; ++column) bytes += SqliteDatabase::column_bytes(rows, column);
        SqliteDatabase::finalize(rows);
    }
    SqliteDatabase::finalize(listing);
    return bytes;
}

void BM_InsertSongsIntoOneGroup(benchmark::State& state) {
    const int songs = static_cast<int>(state.range(0));
    const auto file = bench_file("insert");
    for (auto _ : state) {
        state.PauseTiming();
        SqliteDatabase db;
        remove_file(file);
        if (!open_file(db, file)) state.SkipWithError("cannot open");
        const std::string table = encipher_group_name("bench", group_name_key);
        create_group_table(db, table);
        state.ResumeTiming();
        insert_songs(db, table, songs);
    }
    state.counters["songs"] = songs;
    remove_file(file);
}
BENCHMARK(BM_InsertSongsIntoOneGroup)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadEveryGroupCold(benchmark::State& state) {
    const auto& file = song_list_file(static_cast<int>(state.range(0)));
    size_t loaded = 0;
    for (auto _ : state) {
        SqliteDatabase db;
        if (!open_file(db, file)) state.SkipWithError("cannot open");
        loaded = load_every_group(db);
    }
    state.counters["songs"] = static_cast<double>(loaded);
}
BENCHMARK(BM_LoadEveryGroupCold)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadEveryGroupWarm(benchmark::State& state) {
    SqliteDatabase db;
    if (!open_file(db, song_list_file(static_cast<int>(state.range(0))))) state.SkipWithError("cannot open");
    load_every_group(db);
    size_t loaded = 0;
    for (auto _ : state) loaded = load_every_group(db);
    state.counters["songs"] = static_cast<double>(loaded);
}
BENCHMARK(BM_LoadEveryGroupWarm)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_StepEveryRowCold(benchmark::State& state) {
    const auto& file = song_list_file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SqliteDatabase db;
        if (!open_file(db, file)) state.SkipWithError("cannot open");
        benchmark::DoNotOptimize(step_every_row(db));
    }
}
BENCHMARK(BM_StepEveryRowCold)->Arg(100000)->Unit(benchmark::kMillisecond);

// A file no connection of this process has opened: its key is made from the
// password first.
void BM_OpenFirstTime(benchmark::State& state) {
    const auto file = bench_file("first");
    for (auto _ : state) {
        state.PauseTiming();
        remove_file(file);
        {
            SqliteDatabase made;
            if (!open_file(made, file) || !create_group_table(made, "t")) state.SkipWithError("cannot make");
        }
        SqliteDatabase db;
        state.ResumeTiming();
        if (!db.open(file, std::string(database_password))) state.SkipWithError("cannot open");
    }
    remove_file(file);
}
BENCHMARK(BM_OpenFirstTime)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
