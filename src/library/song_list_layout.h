// Geometry of the song list as pure functions over its records: where the
// headers and the expanded group's rows lie for a scroll position, the
// scroll range that follows, and which button of a row a point is on.
// Any thread (on records the caller owns).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/value_records.h"
#include "library/song_record.h"

struct SongListMetrics {
    int32_t header_height = 40;  // H
    int32_t row_height = 25;     // RH; the playing row is RH + playing_row_extra high
    int32_t width = 0;           // W
    bool operator==(const SongListMetrics&) const = default;
};

inline constexpr int32_t playing_row_extra = 34;

// The height of a row as laid out.
int32_t row_height_of(const SongRecord& song, int32_t row_height);

// The header of the expanded group stays at the top while its rows scroll
// under it once the scroll position is past the group's first row.
bool header_pinned(int32_t position, int32_t header_height, int32_t expanded_group);

// How much of the expanded group a layout has done: its first `count` rows
// hold their rects for the position and metrics, and whether one of them is
// the playing row. Songs appended behind them leave them valid.
struct RowsLaidOut {
    size_t count = 0;
    bool has_playing_row = false;
};

// Sets every header_rect, and the row_rects of the expanded group (1-based;
// 0 = none), for the scroll position. Returns the content height. The second
// form lays out only the rows behind those `rows` names and brings it up to
// the whole group.
int32_t layout_song_list(std::vector<SongGroup>& groups, const SongListMetrics& metrics, int32_t position,
                         int32_t expanded_group);
int32_t layout_song_list(std::vector<SongGroup>& groups, const SongListMetrics& metrics, int32_t position,
                         int32_t expanded_group, RowsLaidOut& rows);

struct ScrollRange {
    bool visible = false;  // the content is taller than the control
    int32_t maximum = 0;
};
ScrollRange scroll_range_for(int32_t content_height, int32_t control_height);

// The buttons and text lines of a row; which exist depends on the row.
enum class RowButton {
    None,
    Delete,
    Play,       // a row that is not playing
    PlayPause,  // the playing row
    Download,   // the playing row of an online song
    Favourite,
    Title,  // the playing row's text lines
    Album,
    Artist,
};

// The first button of the row, in the order they are tested, whose zone
// strictly contains the point; zones are placed from the row's row_rect.
RowButton row_button_at(const SongRecord& song, int32_t width, Point point);

// The rows, [first, last) 0-based, whose band or button zones can hold a
// point at height `y`. The rows' tops rise with their index, so they are
// found by binary search, not by a walk over a group of any size.
struct RowReach {
    size_t first = 0;
    size_t last = 0;
};
RowReach rows_reaching(const SongRows& songs, int32_t row_height, int32_t y);

// What the pointer at `point` is over among the laid-out rows of the
// expanded group (`playing`: the playing row's index, 1-based, 0 none).
struct RowsUnderPointer {
    int32_t hovered = 0;  // the row whose band (x up to W - 20) holds the point, 1-based; 0 none
    bool hand = false;    // a button of some row is under the point
    // The playing row's text line under the point (1 title, 2 album, 3
    // artist, 0 none); none when a button of the row that is not a line is.
    std::optional<int32_t> hover_line;
};
RowsUnderPointer rows_under_pointer(const SongRows& songs, int32_t playing, int32_t width,
                                    int32_t row_height, Point point);
