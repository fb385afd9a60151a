#include "online/chart_list.h"

#include "framework/depth_list.h"
#include "framework/skin_resources.h"
#include "framework/skin_window.h"
#include "online/answer_text.h"
#include "online/list_wheel_step.h"
#include "online/row_span.h"
#include "platform/code_page.h"
#include "widgets/widget_drawing.h"

#include <algorithm>
#include <string>

std::array<ChartList, 6> chart_lists;

namespace {

constexpr int32_t row_pitch = 27;
constexpr int32_t row_height = 20;
constexpr int32_t header_height = 20;

ARGB badge_colour(int32_t row) {
    switch (row) {
        case 1:
            return 0xC8FF0000;
        case 2:
            return 0x96FF0000;
        case 3:
            return 0x64FF0000;
        default:
            return 0x64000000;
    }
}

TextStyle style_of(FontStyleBits bits, ARGB colour) {
    FontSpec font = make_font_spec(bits, std::nullopt, 15, colour);
    return make_text_style(font, true);
}

RectF text_box(float x, float y, float w, float h) { return {x, y, w, h}; }

}  // namespace

ChartList::~ChartList() { release(); }

void ChartList::make_styles() {
    const ARGB right_colour = kind_ == ChartKind::RisingChart ? 0xB4FFFF00 : 0xB4FFFFFF;
    text_styles_[1] = style_of(FontStyleBit::AlignFar, right_colour);
    text_styles_[0] = style_of(FontStyleBit::AlignNear | FontStyleBit::LineCenter, 0xB4FFFFFF);
    text_styles_[2] = style_of(FontStyleBit::AlignCenter, 0xB4FFFFFF);
}

bool ChartList::create(Handle parent, const Rect& rect, ChartKind kind) {
    if (handle() != 0) return false;
    kind_ = kind;
    make_styles();
    play_picture_ = decode_image(fetch_skin_resource("\\list\\t.png"));
    if (!attach(parent, rect, {}, true, true, false)) return false;
    scroll_bar_.create(handle(), Rect{rect.w - 9, 0, 8, rect.h},
                       {.minimum = 0, .maximum = 0, .position = 0, .orientation = 1});
    scroll_bar_.set_listener(handle());
    invalidate();
    return true;
}

void ChartList::release() {
    free_everything();
    scroll_bar_.release();
    Widget::release();
}

void ChartList::free_everything() {
    items_.clear();
    hovered_row_ = 0;
    for (TextStyle& style : text_styles_) free_text_style(style);
    play_picture_.reset();
}

void ChartList::layout_rows() {
    const int32_t position = scroll_bar_.position();
    const int32_t w = width();
    for (size_t i = 0; i < items_.size(); ++i) {
        const int32_t y = static_cast<int32_t>(i + 1) * row_pitch - position;
        items_[i].badge_rect = {0, y, 25, row_height};
        items_[i].row_rect = {0, y, w, row_height};
        items_[i].text_rect = {27, y, w, row_height};
    }
    const int64_t content = static_cast<int64_t>(items_.size()) * row_pitch + header_height;
    const bool scrolls = height() < content;
    // Every scroll step lays out again: the bar is shown or hidden only on a change.
    if (scroll_bar_.visible() != scrolls) scroll_bar_.visible(scrolls);
    if (scrolls) {
        scroll_bar_.maximum(static_cast<int32_t>(std::min<int64_t>(content - height(), INT32_MAX)));
    } else {
        scroll_bar_.position(0);
        scroll_bar_.maximum(0);
    }
    invalidate();
}

void ChartList::add_item(ChartItem item) {
    item.badge_rect = item.text_rect = item.row_rect = {};
    items_.push_back(std::move(item));
}

void ChartList::add_items(std::vector<ChartItem> items) {
    for (ChartItem& item : items) item.badge_rect = item.text_rect = item.row_rect = {};
    if (items_.empty())
        items_ = std::move(items);
    else
        items_.insert(items_.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

void ChartList::clear() {
    items_.clear();
    hovered_row_ = 0;
    layout_rows();
}

int32_t ChartList::scroll_to(int32_t offset, BarMove move) { return ScrollOffset::clamp(scroll_bar_, offset, move); }

std::string ChartList::item_text(std::string_view key, int32_t row) const {
    const ChartItem* i = item(row);
    if (!i) return {};
    const std::string k = platform::ascii_lowered(key);
    if (k == "title") return i->title;
    if (k == "path") return i->path;
    if (k == "gs") return i->artist;
    if (k == "hq") return i->hq;
    if (k == "sq") return i->sq;
    if (k == "zj") return i->album;
    if (k == "bz") return i->note;
    return {};
}

int32_t ChartList::item_int(std::string_view key, int32_t row) const {
    const ChartItem* i = item(row);
    return i && platform::ascii_lowered(key) == "lx" ? i->kind : 0;
}

std::unique_ptr<ChartList> ChartList::clone() const {
    auto copy = std::make_unique<ChartList>();
    copy_shared_fields_to(*copy);
    copy->items_ = items_;
    copy->hovered_row_ = hovered_row_;
    copy->text_styles_ = text_styles_;
    copy->kind_ = kind_;
    if (play_picture_) copy->play_picture_ = std::make_unique<Image>(*play_picture_);
    copy->scroll_offset_ = scroll_offset_;
    copy->scroll_bar_.copy_values_from(scroll_bar_);
    return copy;
}

RectF ChartList::play_box(const ChartItem& item) const {
    return {static_cast<float>(item.text_rect.w - 40), static_cast<float>(item.text_rect.y + 2), 16, 16};
}

RowSpan ChartList::rows_near(int32_t from, int32_t to) const {
    const int32_t first_start = items_.empty() ? 0 : items_.front().row_rect.y;  // as laid out
    return rows_overlapping({first_start, row_pitch, row_height, count()}, from, to);
}

void ChartList::on_left_down(const MouseEvent& event) {
    const auto [first, last] = rows_near(event.position.y, event.position.y + 1);
    for (int32_t row = first; row <= last; ++row)
        if (point_in_rect_f(play_box(items_[row - 1]), event.position)) {
            fire_event(NotifyCode::ItemAction, 1, row);
            return;
        }
}

void ChartList::on_mouse_move(const MouseEvent& event) {
    const auto [first, last] = rows_near(event.position.y, event.position.y + 1);
    for (int32_t row = first; row <= last; ++row) {
        const ChartItem& i = items_[row - 1];
        if (!point_in_rect(i.row_rect, event.position)) continue;
        if (point_in_rect_f(play_box(i), event.position)) set_cursor_kind(host(), CursorKind::Hand);
        hovered_row_ = row;
        invalidate();
        return;
    }
}

void ChartList::on_mouse_leave() {
    hovered_row_ = 0;
    invalidate();
}

void ChartList::on_wheel(const WheelEvent& event) {
    if (scroll_offset_.wheel(scroll_bar_, event.notches, list_wheel_step)) layout_rows();
}

void ChartList::on_child_event(const ChildEventArgs& args) {
    if (scroll_offset_.follow(scroll_bar_, args)) layout_rows();
}

void ChartList::paint(platform::Graphics& g) {
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    const bool rising = kind_ == ChartKind::RisingChart;
    const int32_t corner = rising ? 10 : 0;
    if (scroll_bar_.position() <= 20) {
        fill_rect(&g, 0x1E000000, 0, 0, width(), header_height);
        draw_text(&g, text_styles_[0], WideText::from_utf16(rising ? u"飙升榜推荐：" : u"新歌推荐："), {0, 2, 150, 20},
                  true);
    }
    const auto [first, last] = rows_near(0, height());
    for (int32_t row = first; row <= last; ++row) {
        const ChartItem& i = items_[row - 1];
        const Rect& b = i.badge_rect;
        const auto tx = static_cast<float>(i.text_rect.x), ty = static_cast<float>(i.text_rect.y + 2);
        const auto tw = static_cast<float>(i.text_rect.w);
        fill_round_rect(&g, badge_colour(row), b.x, b.y, b.w, b.h, corner);
        draw_answer_text(g, text_styles_[0], i.title, text_box(tx, ty, tw - 100, 20));
        if (row != hovered_row_) {
            if (rising)
                draw_answer_text(g, text_styles_[1], i.artist, text_box(tw - 80, ty, 70, 20));
            else
                draw_answer_text(g, text_styles_[1], i.side_text, text_box(tw - 90, ty, 80, 20));
        }
        draw_text(&g, text_styles_[2], make_wide_text(std::to_string(row)), {1, static_cast<float>(b.y + 2), 25, 20},
                  true);
    }
    if (const ChartItem* hovered = item(hovered_row_)) {
        const Rect& r = hovered->row_rect;
        const Rect& b = hovered->badge_rect;
        fill_round_rect(&g, 0x0AFFFFFF, r.x, r.y, r.w, r.h, corner);
        fill_round_rect(&g, 0x78C06000, b.x, b.y, b.w, b.h, corner);
        if (play_picture_)
            g.draw_image(*play_picture_, static_cast<float>(hovered->text_rect.w - 40),
                         static_cast<float>(hovered->text_rect.y + 2));
    }
}
