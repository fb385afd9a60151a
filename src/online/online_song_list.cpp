#include "online/online_song_list.h"

#include "framework/skin_resources.h"
#include "framework/skin_window.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "online/answer_text.h"
#include "online/list_wheel_step.h"
#include "online/row_span.h"
#include "platform/code_page.h"
#include "widgets/widget_drawing.h"

#include <algorithm>
#include <array>

OnlineSongList search_results;

namespace {

// Below a row's top, the lowest pixel any of its boxes reaches.
constexpr int32_t row_boxes_bottom = 31;

constexpr std::array<std::u16string_view, 6> source_labels = {u"本地", u"P2P", u"酷狗", u"DJkk", u"QQ音乐", u"酷我"};

RectF move_body(const RectF& r) { return {r.x, r.y, r.w - 20, r.h}; }
RectF press_body(const RectF& r) { return {r.x, r.y, r.w - 50, r.h}; }
RectF double_click_body(const RectF& r) { return {r.x, r.y, r.w - 45, r.h}; }
RectF check_box(const RectF& r) { return {r.w - 40, r.y + 14, 16, 16}; }
RectF play_box(const RectF& r) { return {250, r.y + 7, 18, 23}; }
RectF add_box(const RectF& r) { return {280, r.y + 7, 18, 23}; }

}  // namespace

OnlineSongList::~OnlineSongList() { release(); }

bool OnlineSongList::create(Handle parent, const Rect& rect, bool visible, bool disabled, int32_t row_height,
                            std::string_view empty_text) {
    if (!attach(parent, rect, {}, true, visible, disabled)) return false;
    row_height_ = std::max(row_height, 1);
    empty_text_ = empty_text;
    creation_rect_ = rect;
    scroll_bar_.create(handle(), Rect{rect.w - 11, 0, 12, rect.h},
                       {.minimum = 0, .maximum = 0, .position = 0, .orientation = 1, .thumb_colour = 0xFFFFFF});
    scroll_bar_.set_listener(handle());
    FontSpec row = make_font_spec(FontStyleBit::Bold | FontStyleBit::AlignNear | FontStyleBit::LineCenter, std::nullopt,
                                  std::nullopt, 0xB4FFFFFF);
    row_style_ = make_text_style(row, true);
    FontSpec empty = make_font_spec(FontStyleBit::Bold | FontStyleBit::AlignCenter | FontStyleBit::LineCenter,
                                    std::nullopt, std::nullopt, 0xB4FFFFFF);
    empty_style_ = make_text_style(empty, true);
    FontSpec album = make_font_spec(FontStyleBit::Underline, std::nullopt, 13, 0x8CFFFFFF);
    album_style_ = make_text_style(album, true);
    play_image_ = decode_image(fetch_skin_resource("\\list\\1b.png"));
    add_image_ = decode_image(fetch_skin_resource("\\menu\\Add.png"));
    refresh();
    return true;
}

namespace {

void make_new(OnlineSongItem& item) {
    static const std::string waiting = platform::utf8_to_gb18030("等待下载");
    item.status = waiting;
    item.checked = 0;
    item.progress = 0;
    item.row_rect = {};
}

}  // namespace

bool OnlineSongList::add_item(OnlineSongItem item, DuplicatePath duplicates) {
    if (duplicates == DuplicatePath::Skip && contains_path(item.path)) return false;
    make_new(item);
    items_.push_back(std::move(item));
    return true;
}

void OnlineSongList::add_items(std::vector<OnlineSongItem> items) {
    for (OnlineSongItem& item : items) make_new(item);
    if (items_.empty())
        items_ = std::move(items);  // a whole answer changes hands without a copy
    else
        items_.insert(items_.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

bool OnlineSongList::contains_path(std::string_view path) const {
    return std::any_of(items_.begin(), items_.end(), [&](const OnlineSongItem& i) { return i.path == path; });
}

void OnlineSongList::check_item(int32_t row, int32_t value) {
    if (is_valid_index(row) && items_[row - 1].progress != 100) {
        checked_row_ = row;
        items_[row - 1].checked = value;
    }
    invalidate();
}

void OnlineSongList::check_all(int32_t value) {
    for (OnlineSongItem& item : items_) item.checked = value;
    invalidate();
}

void OnlineSongList::add_checked_to_default_list() {
    std::vector<OnlineSongItem> checked;
    for (const OnlineSongItem& item : items_)
        if (item.checked != 0) checked.push_back(item);
    if (on_add_checked) on_add_checked(std::move(checked));
}

void OnlineSongList::set_progress(int32_t row, int32_t percent) {
    if (!is_valid_index(row)) return;
    OnlineSongItem& item = items_[row - 1];
    item.progress = percent;
    if (percent == 100) item.checked = 0;
    invalidate();
}

void OnlineSongList::remove_item(int32_t row) {
    if (!is_valid_index(row)) return;
    items_.erase(items_.begin() + (row - 1));
    for (int32_t* kept : {&selected_row_, &checked_row_}) {
        if (*kept == row)
            *kept = 0;
        else if (*kept > row)
            --*kept;
    }
    scroll_bar_.maximum(0);
    scroll_offset_.reset();
    refresh();
}

void OnlineSongList::clear() {
    selected_row_ = checked_row_ = 0;
    items_.clear();
    scroll_bar_.maximum(0);
    scroll_offset_.reset();
    refresh();
}

void OnlineSongList::set_empty_text(std::string_view text) {
    empty_text_ = text;
    invalidate();
}

void OnlineSongList::set_status_text(int32_t row, std::string_view text) {
    if (!is_valid_index(row)) return;
    items_[row - 1].status = text;
    invalidate();
}

void OnlineSongList::layout() {
    const int32_t position = scroll_bar_.position();
    const auto w = static_cast<float>(width());
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i].row_rect = {0, static_cast<float>(static_cast<int64_t>(i) * row_height_ - position), w,
                              static_cast<float>(row_height_)};
    const int64_t content = static_cast<int64_t>(items_.size()) * row_height_;
    const bool scrolls = height() < content;
    // Every scroll step lays out again: the bar is shown or hidden only on a change.
    if (scroll_bar_.visible() != scrolls) scroll_bar_.visible(scrolls);
    if (scrolls) {
        scroll_bar_.maximum(static_cast<int32_t>(std::min<int64_t>(content - height(), INT32_MAX)));
    } else {
        scroll_bar_.position(0);
        scroll_bar_.maximum(0);
    }
}

void OnlineSongList::refresh() {
    layout();
    invalidate();
}

int32_t OnlineSongList::item_int(std::string_view key, int32_t row) const {
    const OnlineSongItem* i = item(row);
    if (!i) return 0;
    const std::string k = platform::ascii_lowered(key);
    if (k == "id") return i->id;
    if (k == "fzid") return i->group;
    if (k == "lx") return i->kind;
    if (k == "ys") return i->colour;
    return 0;
}

std::string OnlineSongList::item_text(std::string_view key, int32_t row) const {
    const OnlineSongItem* i = item(row);
    if (!i) return {};
    const std::string k = platform::ascii_lowered(key);
    if (k == "title") return i->title;
    if (k == "path") return i->path;
    if (k == "zj") return i->album;
    if (k == "gs") return i->artist;
    if (k == "bz") return i->note;
    return {};
}

int32_t OnlineSongList::scroll_to(int32_t offset, BarMove move) {
    return ScrollOffset::clamp(scroll_bar_, offset, move);
}

RowSpan OnlineSongList::rows_near(int32_t from, int32_t to) const {
    const int32_t first_start = items_.empty() ? 0 : trunc_int(items_.front().row_rect.y);  // as laid out
    return rows_overlapping({first_start, row_height_, std::max(row_height_, row_boxes_bottom), count()}, from, to);
}

void OnlineSongList::fire(OnlineListAction action, int32_t row) {
    const OnlineSongItem& i = items_[row - 1];
    fire_event(NotifyCode::ItemAction, static_cast<int32_t>(action), row, i.kind, i.group, i.id);
}

void OnlineSongList::on_mouse_move(const MouseEvent& event) {
    if (items_.empty()) return;
    const Point p = event.position;
    const auto [first, last] = rows_near(p.y, p.y + 1);
    for (int32_t row = first; row <= last; ++row) {
        const OnlineSongItem& i = items_[row - 1];
        if (point_in_rect_f(move_body(i.row_rect), p)) selected_row_ = row;
        const bool on_check = i.local == 0 && point_in_rect_f(check_box(i.row_rect), p);
        const bool on_play = row == selected_row_ && point_in_rect_f(play_box(i.row_rect), p);
        const bool on_add = row == selected_row_ && i.local == 0 && point_in_rect_f(add_box(i.row_rect), p);
        if (on_check || on_play || on_add) set_cursor_kind(host(), CursorKind::Hand);
    }
    invalidate();
}

void OnlineSongList::on_left_down(const MouseEvent& event) {
    const Point p = event.position;
    const auto [first, last] = rows_near(p.y, p.y + 1);
    for (int32_t row = first; row <= last; ++row) {
        OnlineSongItem& i = items_[row - 1];
        if (point_in_rect_f(press_body(i.row_rect), p)) selected_row_ = row;
        if (i.local == 0 && point_in_rect_f(check_box(i.row_rect), p)) {
            i.checked = 1 - i.checked;
            invalidate();
            return;
        }
        if (row == selected_row_ && point_in_rect_f(play_box(i.row_rect), p)) {
            fire(i.local != 0 ? OnlineListAction::PlayLocal : OnlineListAction::Play, row);
            return;
        }
        if (row == selected_row_ && i.kind != static_cast<int32_t>(SongSource::Local) &&
            point_in_rect_f(add_box(i.row_rect), p)) {
            fire(OnlineListAction::Add, row);
            return;
        }
    }
}

void OnlineSongList::on_left_double_click(const MouseEvent& event) {
    const auto [first, last] = rows_near(event.position.y, event.position.y + 1);
    for (int32_t row = first; row <= last; ++row)
        if (point_in_rect_f(double_click_body(items_[row - 1].row_rect), event.position)) {
            fire(OnlineListAction::Play, row);
            return;
        }
}

void OnlineSongList::on_mouse_leave() {
    selected_row_ = 0;
    invalidate();
}

void OnlineSongList::on_wheel(const WheelEvent& event) {
    if (scroll_offset_.wheel(scroll_bar_, event.notches, list_wheel_step)) invalidate();
}

void OnlineSongList::on_child_event(const ChildEventArgs& args) {
    if (scroll_offset_.follow(scroll_bar_, args)) refresh();
}

void OnlineSongList::on_resized() {
    scroll_bar_.move_resize(width() - 11, std::nullopt, std::nullopt, height());
    refresh();
}

void OnlineSongList::paint(platform::Graphics& g) {
    draw_items(g);
    g.reset_clip();
}

void OnlineSongList::draw_items(platform::Graphics& g) {
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    if (items_.empty()) {
        const auto top = static_cast<float>(creation_rect_.h / 2 + 5);
        draw_answer_text(g, empty_style_, empty_text_, {0, top, static_cast<float>(creation_rect_.w), 20});
        return;
    }
    const auto [first, last] = rows_near(0, height());
    for (int32_t row = first; row <= last; ++row) {
        const OnlineSongItem& i = items_[row - 1];
        const RectF& r = i.row_rect;
        const int32_t y = trunc_int(r.y), w = trunc_int(r.w), h = trunc_int(r.h);
        if (row == selected_row_) {
            fill_rect(&g, 0x1EFFFFFF, 0, y, w - 13, h);
            draw_answer_text(g, row_style_, i.title, {15, r.y + 5, 220, 17});
            if (play_image_) g.draw_image(*play_image_, 250, r.y + 7);
            if (add_image_ && i.local == 0) g.draw_image(*add_image_, 280, r.y + 7);
            fill_rect(&g, make_argb(app_info.background_colour, 210), 0, y, 5, h);
        } else {
            draw_answer_text(g, row_style_, i.title, {15, r.y + 5, 220, 17});
            draw_answer_text(g, row_style_, i.artist, {270, r.y + 5, 150, 17});
        }
        if (i.local == 0) {
            draw_round_rect_outline(&g, 0x78FFFFFF, w - 40, y + 14, 16, 16, 8, 2);
            if (i.checked != 0) fill_round_rect(&g, 0xC8FFFFFF, w - 39, y + 15, 14, 14, 7);
        }
        if (i.kind >= 1 && i.kind <= static_cast<int32_t>(source_labels.size()))
            draw_text(&g, row_style_, WideText::from_utf16(source_labels[static_cast<size_t>(i.kind - 1)]),
                      {460, r.y + 5, 70, 17}, true);
        draw_answer_text(g, album_style_, i.album, {15, r.y + 20, 200, 17});
    }
}

void OnlineSongList::on_destroy() {
    items_.clear();
    selected_row_ = checked_row_ = 0;
    scroll_offset_.reset();
    play_image_.reset();
    add_image_.reset();
    free_text_style(row_style_);
    free_text_style(empty_style_);
    free_text_style(album_style_);
}
