#include "online/online_store.h"

#include "framework/settings.h"
#include "library/group_name_cipher.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "online/search_hooks.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

int32_t group_being_renamed = 0;

int32_t renaming_group(int32_t value, int32_t set) {
    if (set != 0) group_being_renamed = value;
    return group_being_renamed;
}

namespace {

// The default group's index, created (table and group) when missing; 0 when it cannot be.
int32_t default_group() {
    int32_t group = song_list.find_group(default_list_name);
    if (group != 0) return group;
    const std::string table = encipher_group_name(default_list_name, group_name_key);
    std::string error;
    if (!create_group_table(table, &error)) {
        write_trace("AddOnlineSong", "NO," + error);
        return 0;
    }
    return song_list.add_group(table);
}

// The first ID from the group's song count on that no song of the group
// holds; once that one is taken, the group's largest ID + 1 on.
class FreeIds {
public:
    explicit FreeIds(int32_t group)
        : group_(group), next_(song_list.song_count(group)), largest_(song_list.largest_song_id(group)) {}
    int32_t take() {
        if (taken_.contains(next_) || song_list.holds_song_id(group_, next_)) next_ = largest_ + 1;
        const int32_t id = next_++;
        taken_.insert(id);
        largest_ = std::max(largest_, id);
        return id;
    }

private:
    int32_t group_ = 0;
    std::set<int32_t> taken_;  // by this batch, not yet in the group
    int32_t next_ = 0;
    int32_t largest_ = -1;
};

// The statement that stores one song in `table`: made once for all songs of a batch.
std::string insert_statement(const std::string& table) {
    return "INSERT INTO " + quote_identifier(table) + " values (?1, ?2, '', ?3, 0, 0, ?4, ?5, ?6, 0, '', ?7, ?8)";
}

bool insert_song(const std::string& insert, int32_t id, const OnlineSong& song) {
    std::string error;
    const bool stored = music_db.exec_bound(
        insert, {id, song.title, song.path, song.artist, song.kind, song.album, song.note, song.colour}, &error);
    if (!stored) write_trace("AddOnlineSong", "NO," + error);
    return stored;
}

NewSong new_song(int32_t id, OnlineSong song) {
    NewSong record;
    record.id = id;
    record.colour = song.colour;
    record.title = std::move(song.title);
    record.artist = std::move(song.artist);
    record.path = std::move(song.path);
    record.album = std::move(song.album);
    record.kind = song.kind;
    record.note = std::move(song.note);
    return record;
}

bool already_held(std::string_view path) {
    int32_t group = 0, song = 0;
    return song_list.find_song_by_path(path, group, song);
}

}  // namespace

OnlineSong online_song_of(OnlineSongItem item) {
    return {std::move(item.title), std::move(item.path), std::move(item.artist), std::move(item.album),
            std::move(item.note),  item.colour,          item.kind};
}

void add_to_default_list(const OnlineSong& song, int32_t& group, int32_t& row) {
    const int32_t target = default_group();
    if (song_list.find_song_by_path(song.path, group, row)) return;
    group = 0;
    row = -1;
    if (target == 0) return;
    const int32_t id = FreeIds(target).take();
    if (!insert_song(insert_statement(song_list.group_table(target)), id, song)) return;
    group = target;
    row = song_list.add_song(target, new_song(id, song));
}

void store_and_play(const OnlineSong& song) {
    int32_t group = 0, row = -1;
    add_to_default_list(song, group, row);
    const auto& play = online_hooks().play_song;
    if (row > 0 && play) {
        play({.title = song_list.song_text(group, "title", row),
              .singer = song_list.song_text(group, "gs", row),
              .path = song_list.song_text(group, "Path", row),
              .duration = "",
              .group = group,
              .row = row,
              .play_count = song_list.song_number(group, "cs", row),
              .kind = song_list.song_number(group, "lx", row),
              .album = song_list.song_text(group, "zj", row),
              .note = song_list.song_text(group, "bz", row)});
    }
    song_list.refresh();
}

void store_and_show(const OnlineSong& song) {
    int32_t group = 0, row = -1;
    add_to_default_list(song, group, row);
    song_list.refresh();
}

bool add_songs_to_default_list(std::vector<OnlineSong> songs) {
    const int32_t target = default_group();
    if (target == 0) return false;
    const std::string insert = insert_statement(song_list.group_table(target));
    FreeIds ids(target);
    std::set<std::string_view> seen;
    // The records are made after the commit, the texts moved into the list:
    // a copy of all the songs on the way costs as much as storing them.
    std::vector<std::pair<OnlineSong*, int32_t>> stored;  // song, its ID
    stored.reserve(songs.size());
    if (!music_db.begin()) return false;
    for (OnlineSong& song : songs) {
        if (already_held(song.path) || !seen.insert(song.path).second) continue;
        const int32_t id = ids.take();
        if (!insert_song(insert, id, song)) {
            music_db.rollback();
            return false;
        }
        stored.emplace_back(&song, id);
    }
    if (!music_db.commit()) {
        write_trace("AddOnlineSong", "NO," + music_db.errmsg());
        music_db.rollback();
        return false;
    }
    for (const auto& [song, id] : stored) song_list.add_song(target, new_song(id, std::move(*song)));
    return !stored.empty();
}

void when_song_lists_loaded(std::function<void()> work) { song_list.when_loaded(std::move(work)); }

void add_checked_to_default_list(std::vector<OnlineSongItem> checked) {
    std::vector<OnlineSong> songs;
    songs.reserve(checked.size());
    for (OnlineSongItem& item : checked) songs.push_back(online_song_of(std::move(item)));
    when_song_lists_loaded([songs = std::move(songs)]() mutable {
        add_songs_to_default_list(std::move(songs));
        song_list.refresh();
    });
}

void connect_search_results_store() { search_results.on_add_checked = add_checked_to_default_list; }
