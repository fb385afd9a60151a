// A song-list file for the player's tests and benchmarks: group tables named
// by the group cipher, with numbered rows, in the program folder given.
#pragma once

#include "library/group_name_cipher.h"
#include "library/song_list_database.h"
#include "platform/code_page.h"
#include "platform/program_path.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Groups by display name (UTF-8) and row count, in table order.
using SongListGroups = std::vector<std::pair<std::string, int>>;

inline bool write_song_list_file(const std::filesystem::path& program_folder, const SongListGroups& groups) {
    const std::filesystem::path previous = platform::program_folder();
    platform::set_program_folder(program_folder);
    SqliteDatabase db;
    bool written = open_song_list_database(db);
    for (const auto& [name, rows] : groups) {
        const std::string table = encipher_group_name(platform::utf8_to_gb18030(name), group_name_key);
        written = written && create_group_table(db, table);
        for (int i = 1; written && i <= rows; ++i)
            written = db.exec_bound("insert into " + quote_identifier(table) +
                                        platform::utf8_to_gb18030(" (歌曲名称, 歌曲时间, 歌曲路径, 歌手, 专辑, 类型)"
                                                                  " values (?1, '3:20', ?2, ?3, ?4, 1)"),
                                    {platform::utf8_to_gb18030("歌曲 " + std::to_string(i)),
                                     "/music/" + std::to_string(i) + ".mp3", platform::utf8_to_gb18030("歌手"),
                                     "album"});
    }
    db.close();
    platform::set_program_folder(previous);
    return written;
}

// A file whose one row is `title` (UTF-8), playing the local file `song`.
inline bool write_song_list_of_one(const std::filesystem::path& program_folder, const std::string& title,
                                   const std::filesystem::path& song) {
    if (!write_song_list_file(program_folder, {{"默认播放列表", 1}})) return false;
    const std::filesystem::path previous = platform::program_folder();
    platform::set_program_folder(program_folder);
    SqliteDatabase db;
    std::string table;
    bool written = open_song_list_database(db);
    if (written) {
        Statement tables = db.list_tables();
        if (SqliteDatabase::next_row(tables)) table = SqliteDatabase::column_text(tables, 0);
        SqliteDatabase::finalize(tables);
    }
    written = written && !table.empty() &&
              db.exec_bound("update " + quote_identifier(table) +
                                platform::utf8_to_gb18030(" set 歌曲名称 = ?1, 歌曲路径 = ?2 where rowid = 1"),
                            {platform::utf8_to_gb18030(title), song.string()});
    db.close();
    platform::set_program_folder(previous);
    return written;
}
