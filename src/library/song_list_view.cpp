#include "library/song_list_view.h"

#include <algorithm>
#include <utility>

#include "framework/system_path.h"
#include "library/group_name_cipher.h"
#include "library/library_hooks.h"
#include "library/player_state.h"
#include "library/song_list_database.h"
#include "library/song_list_text.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/program_path.h"

SongListView song_list;

namespace {

// An index into a list that loses the entry `gone`: the same entry's new
// index, or 0 when it was the one that went.
int32_t follow_removal(int32_t index, int32_t gone) {
    if (index == gone) return 0;
    return index > gone ? index - 1 : index;
}

}  // namespace

SongListView::SongListView() : clock_(platform::local_time_now) {}

SongListView::~SongListView() { release(); }

std::unique_ptr<SongListView> SongListView::clone() const {
    auto copy = std::make_unique<SongListView>();
    copy_shared_fields_to(*copy);
    copy->scroll_bar_.copy_values_from(scroll_bar_);
    copy->groups_ = groups_;
    copy->path_index_ = path_index_;
    copy->next_serial_ = next_serial_;
    copy->header_height_ = header_height_;
    copy->row_height_ = row_height_;
    copy->pointer_ = pointer_;
    copy->current_song_ = current_song_;
    copy->playing_group_ = playing_group_;
    copy->playing_song_ = playing_song_;
    copy->scroll_offset_ = scroll_offset_;
    copy->create_rect_ = create_rect_;
    copy->hover_line_ = hover_line_;
    copy->pictures_ = pictures_;
    copy->play_state_picture_ = play_state_picture_;
    copy->styles_ = styles_;
    copy->removed_song_ = removed_song_;
    copy->loaded_ = loaded_;
    copy->clock_ = clock_;
    return copy;
}

// ---- groups and songs ----

int32_t SongListView::add_group(const std::string& table) {
    SongGroup group;
    group.name = decipher_group_name(table, group_name_key);
    group.table = table;
    group.serial = next_serial_++;
    groups_.push_back(std::move(group));
    return group_count();
}

int32_t SongListView::add_song(int32_t group, NewSong song) {
    SongGroup* target = group_at(group);
    if (!target) return -1;
    SongRecord record;
    record.id = song.id;
    record.colour = song.colour;
    record.title = std::move(song.title);
    record.artist = std::move(song.artist);
    record.duration = std::move(song.duration);
    record.path = std::move(song.path);
    record.rating = song.rating;
    record.play_count = song.play_count;
    record.album = std::move(song.album);
    record.error = song.error;
    record.kind = song.kind;
    record.last_played = std::move(song.last_played);
    record.note = std::move(song.note);
    target->songs.push_back(std::move(record));
    target->height += row_height_;
    const auto song_index = static_cast<int32_t>(target->songs.size());
    path_index_.appended({group, song_index}, groups_);
    if (auto ids = song_ids_.find(target->serial); ids != song_ids_.end()) ids->second.add(song.id);
    return song_index;
}

bool SongListView::append_songs(uint64_t serial, std::vector<SongRecord> songs) {
    const int32_t group = group_by_serial(serial);
    SongGroup* target = group_at(group);
    if (!target) return false;
    auto ids = song_ids_.find(serial);
    for (SongRecord& song : songs) {
        song.playing = 0;
        song.row_rect = {};
        if (ids != song_ids_.end()) ids->second.add(song.id);
        target->songs.push_back(std::move(song));
        target->height += row_height_;
        path_index_.appended({group, static_cast<int32_t>(target->songs.size())}, groups_);
    }
    return true;
}

std::string SongListView::group_name(int32_t group) const {
    const SongGroup* g = group_at(group);
    return g ? g->name : std::string();
}

std::string SongListView::group_table(int32_t group) const {
    const SongGroup* g = group_at(group);
    return g ? g->table : std::string();
}

uint64_t SongListView::group_serial(int32_t group) const {
    const SongGroup* g = group_at(group);
    return g ? g->serial : 0;
}

int32_t SongListView::group_by_serial(uint64_t serial) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (serial != 0 && groups_[i].serial == serial) return static_cast<int32_t>(i + 1);
    return 0;
}

void SongListView::SongIds::add(int32_t id) {
    if (sorted.empty() || id >= sorted.back()) {
        sorted.push_back(id);
    } else {
        sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), id), id);
    }
}

void SongListView::SongIds::remove(int32_t id) {
    if (auto at = std::lower_bound(sorted.begin(), sorted.end(), id); at != sorted.end() && *at == id) sorted.erase(at);
}

bool SongListView::SongIds::holds(int32_t id) const { return std::binary_search(sorted.begin(), sorted.end(), id); }

const SongListView::SongIds& SongListView::song_ids(int32_t group) const {
    static const SongIds none;
    const SongGroup* g = group_at(group);
    if (!g) return none;
    auto [known, added] = song_ids_.try_emplace(g->serial);
    if (added) {
        std::vector<int32_t>& ids = known->second.sorted;
        ids.reserve(g->songs.size());
        for (const SongRecord& song : g->songs) ids.push_back(song.id);
        std::sort(ids.begin(), ids.end());
    }
    return known->second;
}

bool SongListView::holds_song_id(int32_t group, int32_t id) const { return song_ids(group).holds(id); }

int32_t SongListView::largest_song_id(int32_t group) const { return song_ids(group).largest(); }

int32_t SongListView::song_count(int32_t group) const {
    const SongGroup* g = group_at(group);
    return g ? static_cast<int32_t>(g->songs.size()) : 0;
}

int32_t SongListView::total_song_count() const {
    size_t total = 0;
    for (const SongGroup& g : groups_) total += g.songs.size();
    return static_cast<int32_t>(total);
}

// ---- edits of one row ----

bool SongListView::update_column(int32_t group, int32_t song, const char* utf8_column, const SqlValue& value) {
    const SongRecord* record = song_at(group, song);
    if (!record) return false;
    const std::string sql = "UPDATE " + quote_identifier(group_at(group)->table) + " SET " +
                            platform::utf8_to_gb18030(utf8_column) + "=?1 WHERE ID=?2";
    return music_db.exec_bound(sql, {value, SqlValue(record->id)});
}

void SongListView::set_rating(int32_t group, int32_t song, int32_t value) {
    if (!update_column(group, song, "评级", value)) return;
    song_at(group, song)->rating = value;
    invalidate();
}

void SongListView::set_album(int32_t group, int32_t song, const std::string& text) {
    if (!update_column(group, song, "专辑", text)) return;
    song_at(group, song)->album = text;
    invalidate();
}

void SongListView::set_artist(int32_t group, int32_t song, const std::string& text) {
    if (!update_column(group, song, "歌手", text)) return;
    song_at(group, song)->artist = text;
    invalidate();
}

void SongListView::mark_failed(int32_t group, int32_t song) {
    SongRecord* record = song_at(group, song);
    if (!record) return;
    update_column(group, song, "错误", 1);
    record->error = 1;
}

void SongListView::set_title_text(int32_t group, int32_t song, const std::string& text) {
    SongRecord* record = song_at(group, song);
    if (!record) return;
    record->title = text;
    invalidate();
}

void SongListView::count_play(int32_t group, int32_t song) {
    const SongRecord* record = song_at(group, song);
    if (!record) return;
    const int32_t count = record->play_count + 1;
    if (update_column(group, song, "播放次数", count)) song_at(group, song)->play_count = count;
}

void SongListView::set_downloaded_path(int32_t group, int32_t song, const std::string& file_name) {
    const std::string path = native_to_system_path(platform::program_folder() / "song") + "/" + file_name;
    if (update_column(group, song, "歌曲路径", path)) {
        path_index_.path_changing({group, song}, groups_);
        song_at(group, song)->path = path;
        path_index_.path_changed({group, song}, groups_);
    }
    if (update_column(group, song, "类型", 1)) song_at(group, song)->kind = 1;
}

void SongListView::set_duration(int32_t group, int32_t song, const std::string& text) {
    SongRecord* record = song_at(group, song);
    if (!record || record->duration == text) return;
    record->duration = text;
    update_column(group, song, "歌曲时间", text);
    invalidate();
}

void SongListView::set_colour(int32_t group, int32_t song, ColourValue colour) {
    SongRecord* record = song_at(group, song);
    if (!record) return;
    record->colour = colour;
    update_column(group, song, "颜色", colour);
    invalidate();
}

ColourValue SongListView::colour(int32_t group, int32_t song) const {
    const SongRecord* record = song_at(group, song);
    return record ? record->colour : 0;
}

// ---- finding ----

int32_t SongListView::find_group(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int32_t>(i + 1);
    return 0;
}

bool SongListView::find_song_by_path(std::string_view path, int32_t& group, int32_t& song) const {
    const std::optional<SongPathIndex::Place> place = path_index_.find(path, groups_);
    if (!place) return false;
    group = place->group;
    song = place->song;
    return true;
}

void SongListView::touch_last_played(int32_t group, int32_t song) {
    const SongRecord* record = song_at(group, song);
    if (!record) return;
    const std::string now = last_played_text(clock_());
    if (record->last_played == now) return;
    if (update_column(group, song, "最后记录", now)) song_at(group, song)->last_played = now;
}

std::string SongListView::song_text(int32_t group, std::string_view key, int32_t song) const {
    const SongRecord* r = song_at(group, song);
    if (!r) return {};
    const std::string k = platform::ascii_lowered(key);
    if (k == "title") return r->title;
    if (k == "path") return r->path;
    if (k == "time") return r->duration;
    if (k == "zj") return r->album;
    if (k == "gs") return r->artist;
    if (k == "jl") return r->last_played;
    if (k == "bz") return r->note;
    return {};
}

int32_t SongListView::song_number(int32_t group, std::string_view key, int32_t song) const {
    const SongRecord* r = song_at(group, song);
    if (!r) return 0;
    const std::string k = platform::ascii_lowered(key);
    if (k == "pj") return r->rating;
    if (k == "cs") return r->play_count;
    if (k == "id") return r->id;
    if (k == "cw") return r->error;
    if (k == "lx") return r->kind;
    return 0;
}

int32_t SongListView::expanded_group() const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].expanded == 1) return static_cast<int32_t>(i + 1);
    return 0;
}

int32_t SongListView::is_expanded(int32_t group) const {
    const SongGroup* g = group_at(group);
    return g ? g->expanded : 0;
}

void SongListView::expand_only(int32_t group) {
    for (SongGroup& g : groups_) g.expanded = 0;
    if (SongGroup* g = group_at(group)) g->expanded = 1;
    refresh();
}

std::vector<LocalSongMatch> SongListView::search_local(std::string_view keyword) const {
    std::vector<LocalSongMatch> matches;
    for (size_t g = 0; g < groups_.size(); ++g) {
        const SongRows& songs = groups_[g].songs;
        for (size_t s = 0; s < songs.size(); ++s) {
            const SongRecord& r = songs[s];
            if (contains_keyword(r.title, keyword) || contains_keyword(r.album, keyword) ||
                contains_keyword(r.artist, keyword)) {
                matches.push_back({r.title, r.artist, r.path, r.album, static_cast<int32_t>(g + 1),
                                   static_cast<int32_t>(s + 1), r.kind, r.note});
            }
        }
    }
    return matches;
}

void SongListView::collapse_group(int32_t group) {
    SongGroup* g = group_at(group);
    if (!g) return;
    g->expanded = 0;
    invalidate();
}

void SongListView::toggle_group(int32_t group) {
    SongGroup* g = group_at(group);
    if (!g) return;
    const int32_t previous = expanded_group();
    g->expanded = g->expanded == 1 ? 0 : 1;
    if (previous != 0 && previous != group) group_at(previous)->expanded = 0;
    refresh();
}

// ---- edits of groups ----

void SongListView::show_failure(const char* utf8_title, const char* utf8_text, const std::string& error) {
    if (library_hooks().show_balloon)
        library_hooks().show_balloon(platform::utf8_to_gb18030(utf8_title),
                                     platform::utf8_to_gb18030(utf8_text) + error, balloon_icon_error);
}

void SongListView::rename_group(int32_t group, const std::string& new_name) {
    SongGroup* g = group_at(group);
    if (!g) return;
    const std::string table = encipher_group_name(new_name, group_name_key);
    std::string error;
    if (!table.empty() && music_db.rename_table(g->table, table, &error)) {
        g->name = new_name;
        g->table = table;
        invalidate();
        return;
    }
    show_failure("修改分组！", "修改分组失败，错误信息：", error);
}

void SongListView::stop_if_playing(int32_t group, int32_t song) {
    const SongRecord* record = song_at(group, song);
    if (record && record->playing == 1 && library_hooks().stop_playback) library_hooks().stop_playback();
}

bool SongListView::remove_song(int32_t group, int32_t song) {
    const SongRecord* record = song_at(group, song);
    if (!record) return false;
    if (!music_db.exec_bound("delete from " + quote_identifier(group_at(group)->table) + " where rowid=?1",
                             {SqlValue(record->id)}))
        return false;
    if (group == playing_group_) {
        playing_song_ = follow_removal(playing_song_, song);
        current_song_ = follow_removal(current_song_, song);
    }
    if (group == pointer_.pointed_group) {
        pointer_.hovered_song = follow_removal(pointer_.hovered_song, song);
        pointer_.pointed_song = follow_removal(pointer_.pointed_song, song);
    }
    if (group == player_state.list_id) {
        player_state.row = follow_removal(player_state.row, song);
        if (player_state.row == 0) player_state.list_id = 0;
    }
    removed_song_ = *record;
    SongGroup& g = *group_at(group);
    path_index_.removing({group, song}, groups_);
    if (auto ids = song_ids_.find(g.serial); ids != song_ids_.end()) ids->second.remove(record->id);
    g.songs.erase(g.songs.begin() + (song - 1));
    g.height -= row_height_;
    if (laid_out_for_.serial == g.serial) {
        // The rows in front of the removed one keep their places.
        rows_laid_out_.count = std::min(rows_laid_out_.count, static_cast<size_t>(song - 1));
        rows_laid_out_.has_playing_row =
            group == playing_group_ && playing_song_ >= 1 && static_cast<size_t>(playing_song_) <= rows_laid_out_.count;
    }
    refresh();
    return true;
}

void SongListView::forget_song_places(uint64_t serial) {
    song_ids_.erase(serial);
    rows_laid_out_ = {};
}

void SongListView::clear_playing_mark() {
    if (SongRecord* record = song_at(playing_group_, playing_song_)) record->playing = 0;
    rows_laid_out_ = {};  // the row's height changed
    playing_group_ = 0;
    playing_song_ = 0;
    current_song_ = 0;
}

void SongListView::clear_group(int32_t group) {
    SongGroup* g = group_at(group);
    if (!g) return;
    if (group == playing_group_) {
        pointer_ = {};
        clear_playing_mark();
    }
    std::string error;
    if (!music_db.delete_all_rows(g->table, &error)) {
        show_failure("清空分组！", "清空分组失败，错误信息：", error);
        return;
    }
    if (group == pointer_.pointed_group) pointer_.hovered_song = pointer_.pointed_song = 0;
    if (group == player_state.list_id) player_state.list_id = player_state.row = 0;
    path_index_.clearing_group(group, groups_);
    g->songs.clear();
    g->height = 0;
    forget_song_places(g->serial);
    g->expanded = 0;
    scroll_bar_.maximum(0);
    refresh();
}

void SongListView::forget_group(int32_t group) {
    if (group == playing_group_) clear_playing_mark();
    playing_group_ = follow_removal(playing_group_, group);
    if (group == pointer_.pointed_group) pointer_ = {};
    pointer_.pointed_group = follow_removal(pointer_.pointed_group, group);
    player_state.list_id = follow_removal(player_state.list_id, group);
    if (player_state.list_id == 0) player_state.row = 0;
    path_index_.removing_group(group, groups_);
    forget_song_places(group_serial(group));
    groups_.erase(groups_.begin() + (group - 1));
}

void SongListView::delete_group(int32_t group) {
    SongGroup* g = group_at(group);
    if (!g) return;
    std::string error;
    if (!music_db.drop_table(g->table, &error)) {
        show_failure("错误信息！", "删除分组失败，错误信息：", error);
        return;
    }
    forget_group(group);
    scroll_bar_.maximum(0);
    refresh();
}

void SongListView::delete_all_groups() {
    for (const SongGroup& g : groups_) music_db.drop_table(g.table);
    clear_playing_mark();
    pointer_ = {};
    player_state.list_id = player_state.row = 0;
    groups_.clear();
    path_index_.forget();
    song_ids_.clear();
    rows_laid_out_ = {};
    scroll_bar_.maximum(0);
    refresh();
}

bool SongListView::is_valid_group(int32_t group) const { return group >= 1 && group <= group_count(); }

bool SongListView::is_valid_song(int32_t group, int32_t song) const {
    return is_valid_group(group) && song >= 1 && song <= song_count(group);
}

void SongListView::set_playing_song(int32_t group, int32_t song) {
    if (SongRecord* previous = song_at(playing_group_, playing_song_)) previous->playing = 0;
    rows_laid_out_ = {};  // the rows' heights change
    SongRecord* record = song_at(group, song);
    if (record) record->playing = 1;
    playing_group_ = record ? group : 0;
    playing_song_ = record ? song : 0;
}

void SongListView::set_current_song(int32_t group, int32_t song) {
    SongRecord* record = song_at(group, song);
    if (!record) return;
    pointer_.pointed_group = group;
    current_song_ = song;
    set_playing_song(group, song);
    if (record->error == 1) {
        record->error = 0;
        update_column(group, song, "错误", 0);
    }
    refresh();
}

void SongListView::notify(NotifyCode code, int32_t a1) { fire_event(code, a1); }

void SongListView::mark_loaded() {
    loaded_ = true;
    std::vector<std::function<void()>> waiting;
    waiting.swap(waiting_for_load_);
    for (auto& work : waiting) work();
}

void SongListView::forget_loaded() {
    loaded_ = false;
    waiting_for_load_.clear();
}

void SongListView::when_loaded(std::function<void()> work) {
    if (loaded_) {
        work();
    } else {
        waiting_for_load_.push_back(std::move(work));
    }
}

// ---- lookups ----

SongGroup* SongListView::group_at(int32_t group) {
    return is_valid_group(group) ? &groups_[static_cast<size_t>(group - 1)] : nullptr;
}

const SongGroup* SongListView::group_at(int32_t group) const {
    return is_valid_group(group) ? &groups_[static_cast<size_t>(group - 1)] : nullptr;
}

SongRecord* SongListView::song_at(int32_t group, int32_t song) {
    return is_valid_song(group, song) ? &groups_[static_cast<size_t>(group - 1)].songs[static_cast<size_t>(song - 1)]
                                      : nullptr;
}

const SongRecord* SongListView::song_at(int32_t group, int32_t song) const {
    return is_valid_song(group, song) ? &groups_[static_cast<size_t>(group - 1)].songs[static_cast<size_t>(song - 1)]
                                      : nullptr;
}

void connect_song_list_hooks(LibraryHooks& hooks) {
    hooks.find_group = [](const std::string& name) { return song_list.find_group(name); };
    hooks.add_group = [](const std::string& table) { song_list.add_group(table); };
    hooks.refresh = [] { song_list.refresh(); };
    hooks.rename_group = [](int32_t group, const std::string& name) { song_list.rename_group(group, name); };
}
