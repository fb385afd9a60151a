// The song list's pointer, wheel and scroll handling.
#include "library/song_list_view.h"

#include <algorithm>
#include <cmath>

#include "framework/skin_window.h"
#include "widgets/scroll_offset.h"
#include "widgets/widget_drawing.h"

namespace {

constexpr int32_t wheel_step = 40;

}  // namespace

void SongListView::fire_action(SongListAction action, int32_t group, int32_t song) {
    fire_event(NotifyCode::ItemAction, static_cast<int32_t>(action), group, song);
}

bool SongListView::remove_clicked(int32_t group, int32_t song) {
    stop_if_playing(group, song);
    if (!remove_song(group, song)) return false;
    fire_action(SongListAction::RowRemoved, group, song);
    return true;
}

void SongListView::toggle_rating(int32_t group, int32_t song) {
    set_rating(group, song, song_number(group, "pj", song) == 5 ? 0 : 5);
}

void SongListView::on_left_down(const MouseEvent& event) {
    const Point p = event.position;
    const float W = as_float(width());
    for (int32_t i = 1; i <= group_count(); ++i) {
        const RectF& body = group_at(i)->header_rect;
        if (point_in_rect_f(make_rect_f(body.x, body.y, body.w - 45, body.h), p)) {
            pointer_.pointed_group = i;
            toggle_group(i);
        }
        const RectF& header = group_at(i)->header_rect;  // as the toggle laid it out
        if (point_in_rect_f(make_rect_f(header.w - 40, header.y + 5, 20, header.h), p)) {
            pointer_.hovered_song = 0;
            fire_action(SongListAction::GroupMenu, i);
            return;
        }
        if (group_at(i)->expanded != 1) continue;
        // Only rows within reach of the point can take the click.
        const RowReach reach = rows_reaching(group_at(i)->songs, row_height_, p.y);
        for (auto j = static_cast<int32_t>(reach.first + 1);
             j <= std::min(static_cast<int32_t>(reach.last), song_count(i)); ++j) {
            const SongRecord song = *song_at(i, j);
            const RectF& row = song.row_rect;
            if (point_in_rect_f(make_rect_f(25, row.y, W - 90, row.h), p)) pointer_ = {i, j, j};
            switch (row_button_at(song, width(), p)) {
                case RowButton::Delete:
                    remove_clicked(i, j);
                    j = song_count(i);  // the rows behind have moved
                    break;
                case RowButton::PlayPause:
                    fire_action(SongListAction::PlayPause, i, j);
                    break;
                case RowButton::Download:
                    fire_action(SongListAction::Download, i, j);
                    break;
                case RowButton::Play:
                    fire_action(SongListAction::PlayRow, i, j);
                    break;
                case RowButton::Favourite:
                    toggle_rating(i, j);
                    break;
                case RowButton::Title:
                    fire_action(SongListAction::TitleClicked, i, j);
                    break;
                case RowButton::Album:
                    fire_action(SongListAction::AlbumClicked, i, j);
                    break;
                case RowButton::Artist:
                    fire_action(SongListAction::ArtistClicked, i, j);
                    break;
                case RowButton::None:
                    break;
            }
            if (!is_valid_group(i)) return;  // a handler took the group away
        }
    }
}

void SongListView::on_left_double_click(const MouseEvent& event) {
    const float W = as_float(width());
    for (int32_t i = 1; i <= group_count(); ++i) {
        if (group_at(i)->expanded != 1) continue;
        const RowReach reach = rows_reaching(group_at(i)->songs, row_height_, event.position.y);
        for (auto j = static_cast<int32_t>(reach.first + 1); j <= static_cast<int32_t>(reach.last); ++j) {
            const SongRecord& song = *song_at(i, j);
            if (!point_in_rect_f(make_rect_f(25, song.row_rect.y, W - 90, song.row_rect.h), event.position)) continue;
            if (song.playing != 1) {
                pointer_.pointed_group = i;
                pointer_.hovered_song = j;
                fire_action(SongListAction::PlayRow, i, j);
            }
            break;
        }
    }
}

void SongListView::on_mouse_move(const MouseEvent& event) {
    if (groups_.empty()) return;
    const Point p = event.position;
    const float W = as_float(width());
    bool hand = false;
    for (int32_t i = 1; i <= group_count(); ++i) {
        const SongGroup& group = *group_at(i);
        const RectF& header = group.header_rect;
        if (point_in_rect_f(make_rect_f(header.x, header.y, header.w - 20, header.h), p)) {
            hand = point_in_rect_f(make_rect_f(W - 40, header.y + 11, 16, 16), p);
            pointer_ = {i, 0, 0};
            break;
        }
        if (group.expanded != 1) continue;
        const RowsUnderPointer under =
            rows_under_pointer(group.songs, i == playing_group_ ? playing_song_ : 0, width(), row_height_, p);
        if (under.hovered != 0) pointer_.hovered_song = pointer_.pointed_song = under.hovered;
        hand = hand || under.hand;
        if (under.hover_line) hover_line_ = *under.hover_line;
    }
    if (hand) set_cursor_kind(host(), CursorKind::Hand);
    invalidate();
}

void SongListView::on_mouse_leave() {
    pointer_.hovered_song = 0;
    hover_line_ = 0;
    invalidate();
}

int32_t SongListView::set_scroll_offset(int32_t offset, bool query_only) {
    offset = ScrollOffset::clamp(scroll_bar_, offset, query_only ? BarMove::QueryOnly : BarMove::Move);
    if (!query_only) scroll_bar_.repaint();
    return offset;
}

void SongListView::on_wheel(const WheelEvent& event) {
    const int32_t offset = set_scroll_offset(scroll_offset_ + event.notches * wheel_step);
    if (offset != scroll_offset_) {
        scroll_offset_ = offset;
        invalidate();
    }
}

void SongListView::on_child_event(const ChildEventArgs& args) {
    if (args.source != scroll_bar_.handle() || args.block.code != NotifyCode::ValueChanged) return;
    const int32_t offset = set_scroll_offset(-args.block.a1, true);
    if (offset != scroll_offset_) {
        scroll_offset_ = offset;
        refresh();
    }
}

void SongListView::on_resized() {
    scroll_bar_.move_resize(std::nullopt, std::nullopt, std::nullopt, height());
    refresh();
}

int32_t SongListView::scroll_into_view(int32_t song, int32_t group) {
    if (is_valid_group(group)) expand_only(group);
    int32_t position = scroll_bar_.position();
    if (const SongRecord* record = song_at(group, song); record && group == expanded_group()) {
        // Content coordinates: the row's top and bottom with nothing scrolled.
        const auto top = static_cast<int32_t>(record->row_rect.y) + position;
        const auto bottom = top + static_cast<int32_t>(record->row_rect.h);
        if (top - position < header_height_) {
            position = top - header_height_;
        } else if (bottom - position > height()) {
            position = bottom - height();
        }
    }
    scroll_bar_.position(position);
    scroll_bar_.repaint();
    return scroll_bar_.position();
}
