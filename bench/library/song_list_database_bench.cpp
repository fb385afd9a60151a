// Song-list database speed: 10,000 songs written into one group in one
// transaction (goal under 0.5 s), and every group loaded with its songs
// (goal under 0.1 s), both on an encrypted file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "library/group_name_cipher.h"
#include "library/song_list_database.h"
#include "platform/code_page.h"

namespace {

constexpr int song_count = 10000;

std::filesystem::path bench_file() {
    return std::filesystem::temp_directory_path() / ("song-list-bench-" + std::to_string(::getpid()) + ".db");
}

void remove_bench_file() {
    std::error_code ignored;
    std::filesystem::remove(bench_file(), ignored);
}

bool open_fresh(SqliteDatabase& db) {
    remove_bench_file();
    return db.open(bench_file(), std::string(database_password), OpenMode::Create);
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

struct SongRow {
    int64_t id = 0;
    std::string texts[7];
    int32_t numbers[5] = {};
};

void BM_InsertSongsIntoOneGroup(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        SqliteDatabase db;
        if (!open_fresh(db)) state.SkipWithError("cannot open");
        const std::string table = encipher_group_name("bench", group_name_key);
        create_group_table(db, table);
        state.ResumeTiming();
        insert_songs(db, table, song_count);
    }
    state.counters["songs"] = song_count;
    remove_bench_file();
}
BENCHMARK(BM_InsertSongsIntoOneGroup)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadEveryGroupWithItsSongs(benchmark::State& state) {
    SqliteDatabase db;
    if (!open_fresh(db)) state.SkipWithError("cannot open");
    for (int group = 0; group < 5; ++group) {
        const std::string table = encipher_group_name("group " + std::to_string(group), group_name_key);
        create_group_table(db, table);
        insert_songs(db, table, song_count / 5);
    }
    size_t loaded = 0;
    for (auto _ : state) {
        std::vector<std::pair<std::string, std::vector<SongRow>>> groups;
        Statement listing = db.list_tables();
        while (SqliteDatabase::next_row(listing)) {
            const std::string table = SqliteDatabase::column_text(listing, 0);
            auto& songs = groups.emplace_back(decipher_group_name(table, group_name_key), std::vector<SongRow>{}).second;
            Statement rows = db.prepare("select * from " + quote_identifier(table));
            while (SqliteDatabase::next_row(rows)) {
                SongRow& row = songs.emplace_back();
                row.id = SqliteDatabase::column_int64(rows, 0);
                const int text_columns[7] = {1, 2, 3, 6, 8, 10, 11};
                const int number_columns[5] = {4, 5, 7, 9, 12};
                for (int n = 0; n < 7; ++n) row.texts[n] = SqliteDatabase::column_text(rows, text_columns[n]);
                for (int n = 0; n < 5; ++n) row.numbers[n] = SqliteDatabase::column_int(rows, number_columns[n]);
            }
            SqliteDatabase::finalize(rows);
        }
        SqliteDatabase::finalize(listing);
        loaded = 0;
        for (const auto& group : groups) loaded += group.second.size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["songs"] = static_cast<double>(loaded);
    db.close();
    remove_bench_file();
}
BENCHMARK(BM_LoadEveryGroupWithItsSongs)->Unit(benchmark::kMillisecond);

}  // namespace
