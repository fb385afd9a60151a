// SongListView (global `song_list`): the main window's grouped song list and
// the only in-memory copy of the song lists. A group is one table of
// music_db, a song one row of it; groups and songs are numbered from 1.
// Every edit runs its statement on music_db (values bound, table names
// quoted) and changes the record after success, except where a method says
// otherwise. Indexes outside the valid range do nothing and read as 0 / "".
// Removing rows or groups keeps every stored index (playing, current and
// pointed song, PlayerState's list_id and row) naming the record it named,
// or 0 when that record went.
//
// Headers of all groups are drawn one under the other; the one expanded
// group shows its rows under its header, the playing row taller with its
// cover, buttons and text lines. Clicks become SongListAction notifications
// (NotifyCode::ItemAction, a1 the action, a2 the group, a3 the song).
//
// Threads: UI thread only. Workers hand their rows over with post_to_ui
// (see song_list_loader.h).
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/image.h"
#include "framework/text_style.h"
#include "library/song_list_layout.h"
#include "library/song_path_index.h"
#include "library/sqlite_database.h"
#include "library/song_record.h"
#include "widgets/scroll_bar.h"
#include "widgets/widget.h"

struct LibraryHooks;

enum class SongListAction : int32_t {
    GroupMenu = 1,     // a group header's menu button (a3 0)
    RowRemoved = 2,    // a row's delete button removed the song (a3 the index it had)
    PlayRow = 3,       // play button or double click on a row that is not playing
    PlayPause = 4,     // the playing row's play/pause button
    Download = 5,      // the playing row's download button (online songs)
    TitleClicked = 6,  // the playing row's text lines
    AlbumClicked = 7,
    ArtistClicked = 8,
};

// The fields add_song takes beside the group, in its order: id, colour,
// title, artist, duration, path, rating, play count, album, error, kind, last
// played, note. What is left out is 0 or "".
struct NewSong {
    int32_t id = 0;
    ColourValue colour = 0;
    std::string title;
    std::string artist;
    std::string duration;
    std::string path;
    int32_t rating = 0;
    int32_t play_count = 0;
    std::string album;
    int32_t error = 0;
    int32_t kind = 1;
    std::string last_played;
    std::string note;
};

// A song the local search found: its texts and where it is.
struct LocalSongMatch {
    std::string title;
    std::string artist;
    std::string path;
    std::string album;
    int32_t group = 0;
    int32_t song = 0;  // the index in the group, not the row's ID
    int32_t kind = 1;
    std::string note;
};

// Where the pointer last was: the target of the group and song menus.
struct PointerState {
    int32_t pointed_group = 0;  // header crossed, header or row clicked, or song made current
    int32_t hovered_song = 0;   // the row under the pointer; 0 over a header or outside
    int32_t pointed_song = 0;   // the row last under the pointer or clicked
};

class SongListView : public Widget {
public:
    // The clock the last-played stamp reads; tests pass their own.
    using LocalClock = std::function<std::tm()>;

    SongListView();
    ~SongListView() override;

    // A new, unattached list with copies of the groups and the pointer and
    // playing state; pictures and fonts are shared with this one.
    std::unique_ptr<SongListView> clone() const;

    // False when attaching fails. The scroll bar sits at (width - 11, 0, 12, height).
    bool create(Handle parent, int32_t x, int32_t y, int32_t width, int32_t height, bool visible, bool disabled,
                int32_t header_height, int32_t row_height);
    void set_scroll_bar_colour(ColourValue colour);

    // ---- groups and songs ----
    // Appends a collapsed, empty group for the table; no statement, no redraw.
    // The new group's index.
    int32_t add_group(const std::string& table);
    // Appends a record (not playing); no statement, no redraw. The group's new
    // song count, -1 for an invalid group.
    int32_t add_song(int32_t group, NewSong song);
    // Appends rows read elsewhere to the group with this serial; false when
    // it is gone. No redraw.
    bool append_songs(uint64_t serial, std::vector<SongRecord> songs);
    std::string group_name(int32_t group) const;
    std::string group_table(int32_t group) const;
    uint64_t group_serial(int32_t group) const;      // 0 for an invalid group
    int32_t group_by_serial(uint64_t serial) const;  // 0 when gone
    int32_t song_count(int32_t group) const;
    // Whether a song of the group has this row ID, and the group's largest ID
    // (-1 for none): answered from a sorted list per group that follows appends.
    bool holds_song_id(int32_t group, int32_t id) const;
    int32_t largest_song_id(int32_t group) const;
    int32_t group_count() const { return static_cast<int32_t>(groups_.size()); }
    int32_t total_song_count() const;
    int32_t hovered_song() const { return pointer_.hovered_song; }
    int32_t pointed_song() const { return pointer_.pointed_song; }

    // ---- edits of one row ----
    void set_rating(int32_t group, int32_t song, int32_t value);
    void set_album(int32_t group, int32_t song, const std::string& text);
    void set_artist(int32_t group, int32_t song, const std::string& text);
    // Shows the pause picture on the playing row while playing, else the play picture.
    void set_play_state_icon(bool playing);
    // The playing row's cover, drawn at its own size (58 x 58); null shows the skin's logo.
    void set_cover(std::shared_ptr<const Image> picture);
    // Marks the row failed in memory whatever the statement does.
    void mark_failed(int32_t group, int32_t song);
    // Memory only, then redraws.
    void set_title_text(int32_t group, int32_t song, const std::string& text);
    void count_play(int32_t group, int32_t song);
    // The row now names the file "<program folder>/song/<file name>" and is local.
    void set_downloaded_path(int32_t group, int32_t song, const std::string& file_name);
    // No statement and no redraw when the text is unchanged.
    void set_duration(int32_t group, int32_t song, const std::string& text);
    void set_colour(int32_t group, int32_t song, ColourValue colour);
    ColourValue colour(int32_t group, int32_t song) const;

    // ---- finding ----
    int32_t find_group(std::string_view name) const;  // byte for byte; 0 when none
    // The first row, in group then song order, whose path equals `path`
    // (looked up in an index, not walked).
    bool find_song_by_path(std::string_view path, int32_t& group, int32_t& song) const;
    // path_hash of every path the groups hold, each once (from the same index).
    std::vector<uint64_t> path_hashes() const { return path_index_.hashes(groups_); }
    // Stamps the row with the clock's text; no statement when it is unchanged.
    void touch_last_played(int32_t group, int32_t song);
    // Keys, lower-cased first: title, path, time, zj (album), gs (artist),
    // jl (last played), bz (note) / pj (rating), cs (play count), id, cw
    // (error), lx (kind).
    std::string song_text(int32_t group, std::string_view key, int32_t song) const;
    int32_t song_number(int32_t group, std::string_view key, int32_t song) const;
    int32_t expanded_group() const;  // 0 when none
    int32_t pointed_group() const { return pointer_.pointed_group; }
    int32_t is_expanded(int32_t group) const;
    // Collapses every group, expands this one (none for 0), refreshes.
    void expand_only(int32_t group);
    // Songs whose title, else album, else artist holds the keyword, in order.
    std::vector<LocalSongMatch> search_local(std::string_view keyword) const;
    void collapse_group(int32_t group);  // redraws without a new layout
    void toggle_group(int32_t group);    // the previously expanded group collapses

    // ---- edits of groups ----
    // A failure is shown as a balloon.
    void rename_group(int32_t group, const std::string& new_name);
    // Stops playback when the row is the playing one.
    void stop_if_playing(int32_t group, int32_t song);
    bool remove_song(int32_t group, int32_t song);
    // The pointer and playing state of the group go before the statement,
    // even when it then fails (balloon).
    void clear_group(int32_t group);
    void delete_group(int32_t group);  // a failure is shown as a balloon
    void delete_all_groups();          // failures are not shown
    bool is_valid_group(int32_t group) const;
    bool is_valid_song(int32_t group, int32_t song) const;
    // Moves the playing mark to the row (0, 0: none).
    void set_playing_song(int32_t group, int32_t song);
    // The row starts playing: current, playing, no longer failed; refreshes.
    void set_current_song(int32_t group, int32_t song);
    int32_t current_song() const { return current_song_; }
    int32_t playing_group() const { return playing_group_; }
    int32_t playing_song() const { return playing_song_; }
    const PointerState& pointer_state() const { return pointer_; }
    int32_t hover_line() const { return hover_line_; }

    // ---- view ----
    void layout();
    void refresh();  // layout, then redraw
    // Clamps the offset (0 or below, down to -maximum); unless only asked,
    // moves the scroll bar there. The clamped offset.
    int32_t set_scroll_offset(int32_t offset, bool query_only = false);
    // Expands the group and scrolls so the whole row shows below its header.
    // The new scroll position.
    int32_t scroll_into_view(int32_t song, int32_t group);
    int32_t scroll_offset() const { return scroll_offset_; }
    ScrollBar& scroll_bar() { return scroll_bar_; }
    void notify(NotifyCode code, int32_t a1);

    // A copy of the song the last RowRemoved was about, kept until the next one.
    const SongRecord& removed_song() const { return removed_song_; }

    // Once every group has been read in; mark_loaded runs what waited for it.
    bool loaded() const { return loaded_; }
    void mark_loaded();
    // Not loaded again, with nothing waiting: a list made again is loaded
    // only once its own loader says so.
    void forget_loaded();
    // Runs the work now when loaded, else when the list becomes loaded.
    void when_loaded(std::function<void()> work);

    void set_clock(LocalClock clock) { clock_ = std::move(clock); }

protected:
    void on_left_down(const MouseEvent& event) override;
    void on_left_double_click(const MouseEvent& event) override;
    void on_mouse_move(const MouseEvent& event) override;
    void paint(platform::Graphics& graphics) override;
    void on_resized() override;
    // Frees the fonts and pictures, which must not outlive the text engine.
    void on_destroy() override;
    void on_wheel(const WheelEvent& event) override;
    void on_mouse_leave() override;
    void on_child_event(const ChildEventArgs& args) override;

private:
    using SharedImage = std::shared_ptr<const Image>;
    struct Pictures {
        SharedImage cover, menu, download, remove, favourite_off, favourite_on, play, failed, pause, expanded,
            collapsed;
    };

    SongGroup* group_at(int32_t group);
    const SongGroup* group_at(int32_t group) const;
    SongRecord* song_at(int32_t group, int32_t song);
    const SongRecord* song_at(int32_t group, int32_t song) const;
    // UPDATE of one column of the row; false when the row is not valid or the statement failed.
    bool update_column(int32_t group, int32_t song, const char* utf8_column, const SqlValue& value);
    void show_failure(const char* utf8_title, const char* utf8_text, const std::string& error);
    // The group went: every stored index follows the groups behind it.
    void forget_group(int32_t group);
    void clear_playing_mark();
    // The delete button's path: stop, remove, report.
    bool remove_clicked(int32_t group, int32_t song);
    void toggle_rating(int32_t group, int32_t song);
    void fire_action(SongListAction action, int32_t group, int32_t song = 0);
    SongListMetrics metrics() const;
    // The songs of the group with this serial went: its IDs and the laid-out rows start again.
    void forget_song_places(uint64_t serial);

    // The IDs of one group's songs, in order: stored songs mostly come with
    // IDs above all others, which go on the end.
    struct SongIds {
        std::vector<int32_t> sorted;
        void add(int32_t id);
        void remove(int32_t id);
        bool holds(int32_t id) const;
        int32_t largest() const { return sorted.empty() ? -1 : sorted.back(); }
    };
    const SongIds& song_ids(int32_t group) const;

    // What the expanded group's rows were laid out for; rows appended since
    // are laid out alone while it holds.
    struct LayoutBasis {
        int32_t expanded = 0;
        uint64_t serial = 0;
        int32_t position = 0;
        SongListMetrics metrics;
        bool operator==(const LayoutBasis&) const = default;
    };

    void paint_row(platform::Graphics& g, const SongRecord& song, int32_t index) const;
    void paint_playing_row(platform::Graphics& g, const SongRecord& song) const;
    void paint_header(platform::Graphics& g, const SongGroup& group, int32_t index, bool pinned) const;

    std::vector<SongGroup> groups_;
    uint64_t next_serial_ = 1;
    int32_t header_height_ = 40;
    int32_t row_height_ = 25;
    PointerState pointer_;
    int32_t current_song_ = 0;
    int32_t playing_group_ = 0;
    int32_t playing_song_ = 0;
    int32_t scroll_offset_ = 0;
    Rect create_rect_;
    int32_t hover_line_ = 0;  // the playing row's line under the pointer: 1 title, 2 album, 3 artist
    Pictures pictures_;
    SharedImage play_state_picture_;
    std::array<TextStyle, 8> styles_;  // 1-7
    SongRecord removed_song_;
    bool loaded_ = false;
    std::vector<std::function<void()>> waiting_for_load_;
    LocalClock clock_;
    ScrollBar scroll_bar_;
    mutable SongPathIndex path_index_;  // follows every change; built again by the first lookup after delete_all_groups
    mutable std::unordered_map<uint64_t, SongIds> song_ids_;  // by group serial, built at the first question
    LayoutBasis laid_out_for_;
    RowsLaidOut rows_laid_out_;
};

extern SongListView song_list;

// Points the song-list members of the hooks (find_group, add_group, refresh,
// rename_group) at song_list.
void connect_song_list_hooks(LibraryHooks& hooks);
