#include "library/song_list_layout.h"

#include "widgets/widget_drawing.h"

#include <algorithm>

namespace {

constexpr double pin_tolerance = 0.0000001;

// The lowest edge of any zone of row_button_at below its row's top (the
// playing row's play/pause button, which reaches into the next row).
constexpr int32_t lowest_zone_bottom = 39 + 23;

// The playing row's text line a button is (0 for none of its zones); nothing
// for its other buttons.
std::optional<int32_t> text_line_of(RowButton button) {
    switch (button) {
        case RowButton::Title:
            return 1;
        case RowButton::Album:
            return 2;
        case RowButton::Artist:
            return 3;
        case RowButton::None:
            return 0;
        default:
            return std::nullopt;
    }
}

}  // namespace

int32_t row_height_of(const SongRecord& song, int32_t row_height) {
    return song.playing == 1 ? row_height + playing_row_extra : row_height;
}

bool header_pinned(int32_t position, int32_t header_height, int32_t expanded_group) {
    return static_cast<double>(position) - static_cast<double>(header_height) * expanded_group > pin_tolerance;
}

int32_t layout_song_list(std::vector<SongGroup>& groups, const SongListMetrics& metrics, int32_t position,
                         int32_t expanded_group) {
    RowsLaidOut none;
    return layout_song_list(groups, metrics, position, expanded_group, none);
}

int32_t layout_song_list(std::vector<SongGroup>& groups, const SongListMetrics& metrics, int32_t position,
                         int32_t expanded_group, RowsLaidOut& rows) {
    const int32_t H = metrics.header_height;
    const float W = as_float(metrics.width);
    int32_t extra = 0;
    for (size_t index = 0; index < groups.size(); ++index) {
        SongGroup& group = groups[index];
        const auto i = static_cast<int32_t>(index + 1);
        if (i != expanded_group) {
            group.header_rect = RectF{0, as_float((i - 1) * H + extra - position), W, as_float(H)};
            continue;
        }
        group.header_rect = header_pinned(position, H, expanded_group)
                                ? RectF{0, 0, W, as_float(H)}
                                : RectF{0, as_float((i - 1) * H - position), W, as_float(H)};
        const size_t first = std::min(rows.count, group.songs.size());
        float y = first == 0 ? as_float(i * H - position)
                             : group.songs[first - 1].row_rect.y + group.songs[first - 1].row_rect.h;
        for (size_t s = first; s < group.songs.size(); ++s) {
            SongRecord& song = group.songs[s];
            const int32_t height = row_height_of(song, metrics.row_height);
            rows.has_playing_row = rows.has_playing_row || song.playing == 1;
            song.row_rect = RectF{0, y, W - 2, as_float(height)};
            y += as_float(height);
        }
        rows.count = group.songs.size();
        extra = group.height + (rows.has_playing_row ? playing_row_extra : 0);
    }
    return static_cast<int32_t>(groups.size()) * H + extra;
}

ScrollRange scroll_range_for(int32_t content_height, int32_t control_height) {
    if (control_height < content_height) return {true, content_height - control_height};
    return {};
}

RowButton row_button_at(const SongRecord& song, int32_t width, Point point) {
    const RectF& row = song.row_rect;
    const float W = as_float(width);
    auto in = [&](float x, float dy, float w, float h) {
        return point_in_rect_f(make_rect_f(x, row.y + dy, w, h), point);
    };
    if (song.playing == 1) {
        if (in(W - 65, 39, 16, 16)) return RowButton::Delete;
        if (in(W - 40, 39, 18, 23)) return RowButton::PlayPause;
        if (song.kind != 1 && in(W - 90, 37, 16, 16)) return RowButton::Download;
        if (in(5, 22, 16, 16)) return RowButton::Favourite;
        if (in(85, 3, 100, 18)) return RowButton::Title;
        if (in(85, 22, 150, 18)) return RowButton::Album;
        if (in(85, 40, 120, 18)) return RowButton::Artist;
        return RowButton::None;
    }
    if (song.error == 1) return in(11, 5, 16, 16) ? RowButton::Delete : RowButton::None;
    if (in(W - 65, 5, 16, 16)) return RowButton::Delete;
    if (in(W - 40, 1, 18, 23)) return RowButton::Play;
    if (in(11, 5, 16, 16)) return RowButton::Favourite;
    return RowButton::None;
}

RowReach rows_reaching(const SongRows& songs, int32_t row_height, int32_t y) {
    // A row's band and zones lie strictly below its top and at most `reach` under it.
    const auto reach = as_float(std::max(row_height + playing_row_extra, lowest_zone_bottom));
    const auto first = std::partition_point(
        songs.begin(), songs.end(), [&](const SongRecord& song) { return song.row_rect.y <= as_float(y) - reach; });
    const auto last =
        std::partition_point(first, songs.end(), [&](const SongRecord& song) { return song.row_rect.y < as_float(y); });
    return {static_cast<size_t>(first - songs.begin()), static_cast<size_t>(last - songs.begin())};
}

RowsUnderPointer rows_under_pointer(const SongRows& songs, int32_t playing, int32_t width,
                                    int32_t row_height, Point point) {
    const RowReach reach = rows_reaching(songs, row_height, point.y);
    RowsUnderPointer under;
    const float W = as_float(width);
    for (size_t index = reach.first; index < reach.last; ++index) {
        const SongRecord& song = songs[index];
        if (point_in_rect_f(make_rect_f(0, song.row_rect.y, W - 20, song.row_rect.h), point))
            under.hovered = static_cast<int32_t>(index + 1);
        const RowButton button = row_button_at(song, width, point);
        under.hand = under.hand || button != RowButton::None;
        if (song.playing != 1) continue;
        if (const std::optional<int32_t> line = text_line_of(button)) under.hover_line = line;
    }
    // Out of reach, none of the playing row's lines is under the point.
    const auto playing_index = static_cast<size_t>(playing) - 1;
    if (playing >= 1 && playing_index < songs.size() && (playing_index < reach.first || playing_index >= reach.last))
        under.hover_line = 0;
    return under;
}
