// The song list's face: creation, pictures, text styles, layout and paint.
#include "library/song_list_view.h"

#include "framework/skin_resources.h"
#include "library/app_info.h"
#include "library/song_list_text.h"
#include "platform/code_page.h"
#include "widgets/widget_drawing.h"

#include <algorithm>

namespace {

constexpr ARGB text_white = 0xB4FFFFFF;  // white at alpha 180
constexpr ARGB failed_red = 0x78FF0000;
constexpr ARGB pointed_red = 0xB4FF0000;
constexpr ARGB separator_colour = 0x32E6E6E6;  // grey 230 at alpha 50

enum Style { HeaderText = 1, Duration, FailedTitle, PlayingLine, EmptyText, RowTitle, PointedLine };

struct StyleSpec {
    FontStyleBits bits;
    int32_t size;
    ARGB colour;
};
constexpr StyleSpec style_specs[8] = {
    {},
    {545, 15, text_white},
    {640, 13, text_white},
    {548, 13, failed_red},
    {544, 13, text_white},
    {72, 18, text_white},
    {544, 14, text_white},
    {552, 13, pointed_red},
};

std::shared_ptr<const Image> skin_picture(const char* name, std::optional<int32_t> size = std::nullopt) {
    ImagePtr picture = decode_image(fetch_skin_resource(name), size, size);
    return std::shared_ptr<const Image>(std::move(picture));
}

void draw_picture(platform::Graphics& g, const std::shared_ptr<const Image>& picture, float x, float y) {
    if (picture) g.draw_image(*picture, x, y);
}

RectF box(float x, float y, float w, float h) { return RectF{x, y, w, h}; }

ARGB theme(int32_t alpha) { return make_argb(app_info.background_colour, alpha); }

ARGB row_colour(const SongRecord& song) { return song.colour != 0 ? make_argb(song.colour, 180) : text_white; }

WideText wide(std::string_view gb18030) { return make_wide_text(gb18030); }

}  // namespace

bool SongListView::create(Handle parent, int32_t x, int32_t y, int32_t width, int32_t height, bool visible,
                          bool disabled, int32_t header_height, int32_t row_height) {
    header_height_ = header_height;
    row_height_ = row_height;
    if (!attach(parent, Rect{x, y, width, height}, WideText{}, true, visible, disabled)) return false;
    ScrollBarOptions bar;
    bar.minimum = 0;
    bar.maximum = 0;
    bar.position = 0;
    bar.thumb_colour = 0xFFFFFF;
    scroll_bar_.create(handle(), Rect{width - 11, 0, 12, height}, bar);
    scroll_bar_.set_listener(handle());
    create_rect_ = Rect{x, y, width, height};
    for (int32_t i = 1; i <= 7; ++i) {
        FontSpec font = make_font_spec(style_specs[i].bits, std::nullopt, style_specs[i].size, style_specs[i].colour);
        styles_[static_cast<size_t>(i)] = make_text_style(font);
    }
    pictures_.menu = skin_picture("\\list\\m.png");
    pictures_.download = skin_picture("\\list\\x.png");
    pictures_.remove = skin_picture("\\list\\sc.png");
    pictures_.favourite_off = skin_picture("\\list\\xh1.png");
    pictures_.favourite_on = skin_picture("\\list\\xh2.png");
    pictures_.play = skin_picture("\\list\\1b.png");
    pictures_.failed = skin_picture("\\list\\cw.png");
    pictures_.pause = skin_picture("\\list\\1t.png");
    pictures_.expanded = skin_picture("\\list\\mn.png");
    pictures_.collapsed = skin_picture("\\list\\mo.png");
    play_state_picture_ = pictures_.pause;
    refresh();
    return true;
}

void SongListView::on_destroy() {
    for (TextStyle& style : styles_) free_text_style(style);
    pictures_ = {};
    play_state_picture_.reset();
    forget_loaded();
}

void SongListView::set_scroll_bar_colour(ColourValue colour) { scroll_bar_.set_colours(colour, colour); }

void SongListView::set_play_state_icon(bool playing) {
    play_state_picture_ = playing ? pictures_.pause : pictures_.play;
    invalidate();
}

void SongListView::set_cover(std::shared_ptr<const Image> picture) {
    pictures_.cover = picture ? std::move(picture) : skin_picture("\\icons\\logo2.png", 58);
    invalidate();
}

SongListMetrics SongListView::metrics() const { return {header_height_, row_height_, width()}; }

void SongListView::layout() {
    int32_t position = scroll_bar_.position();
    for (;;) {
        const int32_t expanded = expanded_group();
        const LayoutBasis basis{expanded, group_serial(expanded), position, metrics()};
        if (basis != laid_out_for_) rows_laid_out_ = {};
        laid_out_for_ = basis;
        const int32_t content = layout_song_list(groups_, metrics(), position, expanded, rows_laid_out_);
        const ScrollRange range = scroll_range_for(content, height());
        if (scroll_bar_.visible() != range.visible) scroll_bar_.visible(range.visible);
        if (!range.visible) scroll_bar_.position(0);
        scroll_bar_.maximum(range.maximum);
        // A shorter range moves the bar's position silently: lay out again there.
        if (scroll_bar_.position() == position) break;
        position = scroll_bar_.position();
        scroll_offset_ = -position;
    }
}

void SongListView::refresh() {
    layout();
    invalidate();
}

void SongListView::paint(platform::Graphics& g) {
    g.set_smoothing_mode(platform::SmoothingMode::HighSpeed);
    if (groups_.empty()) {
        draw_line(&g, separator_colour, 0, 0, static_cast<float>(create_rect_.w - 1), 0);
        draw_text(&g, styles_[EmptyText], WideText::from_utf16(u"列表还是空的，单击右键添加"),
                  box(0, static_cast<float>(create_rect_.h / 2 + 5), static_cast<float>(create_rect_.w), 25), true);
        return;
    }
    const int32_t expanded = expanded_group();
    const bool pinned = header_pinned(scroll_bar_.position(), header_height_, expanded);
    const auto bottom = static_cast<float>(height());
    for (size_t index = 0; index < groups_.size(); ++index) {
        const SongGroup& group = groups_[index];
        const auto i = static_cast<int32_t>(index + 1);
        if (i == expanded) {
            // The rows the last layout placed run downwards: a search finds
            // the ones that show. Rows appended since are looked at one by one.
            const auto begin = group.songs.begin();
            const size_t placed = laid_out_for_.serial == group.serial ? rows_laid_out_.count : 0;
            const auto laid_out = begin + static_cast<std::ptrdiff_t>(std::min(placed, group.songs.size()));
            const auto first = std::partition_point(begin, laid_out, [](const SongRecord& song) {
                return song.row_rect.y + song.row_rect.h <= 0;
            });
            const auto last = std::partition_point(first, laid_out,
                                                   [bottom](const SongRecord& song) { return song.row_rect.y < bottom; });
            auto paint_song = [&](auto song) { paint_row(g, *song, static_cast<int32_t>(song - begin + 1)); };
            for (auto song = first; song != last; ++song) paint_song(song);
            for (auto song = laid_out; song != group.songs.end(); ++song)
                if (song->row_rect.y + song->row_rect.h > 0 && song->row_rect.y < bottom) paint_song(song);
        }
        if (group.header_rect.y + group.header_rect.h <= 0 || group.header_rect.y >= bottom) continue;
        paint_header(g, group, i, i == expanded && pinned);
    }
}

void SongListView::paint_row(platform::Graphics& g, const SongRecord& song, int32_t index) const {
    const float W = static_cast<float>(width());
    const float y = song.row_rect.y;
    const float w = song.row_rect.w;
    const auto rh = static_cast<int32_t>(song.row_rect.h);
    const auto iy = static_cast<int32_t>(y);
    const auto iw = static_cast<int32_t>(w);
    if (song.playing == 1) {
        paint_playing_row(g, song);
    } else if (index == pointer_.hovered_song) {
        fill_gradient_round_rect(&g, Rect{0, iy, iw, rh}, theme(180), theme(10),
                                 platform::LinearGradientMode::ForwardDiagonal, 0, iy, iw, rh);
        if (song.error == 1) {
            draw_picture(g, pictures_.remove, 11, y + 5);
        } else {
            draw_picture(g, pictures_.remove, W - 65, y + 5);
            draw_picture(g, pictures_.play, W - 40, y + 1);
            draw_picture(g, song.rating == 5 ? pictures_.favourite_on : pictures_.favourite_off, 10, y + 5);
        }
        draw_text(&g, styles_[RowTitle], wide(song.title), box(30, y + 3, 200, 18), true);
    } else if (song.error == 1) {
        draw_text(&g, styles_[FailedTitle], wide(song.title), box(30, y + 3, 200, 18), true);
        draw_image_part(&g, pictures_.failed.get(), W - 45, y + 6, 16.0f, 16.0f);
    } else {
        if (index == pointer_.pointed_song) fill_rect(&g, theme(80), 0, iy, iw, rh);
        draw_text_coloured(&g, styles_[RowTitle], wide(song.title), box(30, y + 3, 200, 18), row_colour(song));
        draw_text_coloured(&g, styles_[Duration], wide(song.duration), box(W - 70, y + 3, 50, 18), row_colour(song));
        if (song.rating == 5) draw_picture(g, pictures_.favourite_on, 10, y + 5);
    }
}

void SongListView::paint_playing_row(platform::Graphics& g, const SongRecord& song) const {
    const float W = static_cast<float>(width());
    const float y = song.row_rect.y;
    const auto iy = static_cast<int32_t>(y);
    const auto iw = static_cast<int32_t>(song.row_rect.w);
    const auto ih = static_cast<int32_t>(song.row_rect.h) - 1;
    fill_gradient_round_rect(&g, Rect{0, iy, iw, ih}, theme(200), theme(10),
                             platform::LinearGradientMode::ForwardDiagonal, 0, iy, iw, ih);
    draw_picture(g, pictures_.cover, 22, y);
    draw_text(&g, styles_[hover_line_ == 3 ? PointedLine : PlayingLine], wide(song.artist), box(85, y + 40, 120, 18),
              true);
    draw_text(&g, styles_[hover_line_ == 2 ? PointedLine : PlayingLine], wide(song.album), box(85, y + 22, 150, 18),
              true);
    if (song.kind != 1) draw_picture(g, pictures_.download, W - 90, y + 37);
    draw_picture(g, pictures_.remove, W - 65, y + 39);
    draw_picture(g, play_state_picture_, W - 40, y + 35);
    draw_picture(g, song.rating == 5 ? pictures_.favourite_on : pictures_.favourite_off, 4, y + 22);
    draw_text(&g, styles_[Duration], wide(std::to_string(song.play_count) + "/" + song.duration),
              box(W - 99, y + 3, 80, 18), true);
    draw_text_coloured(&g, styles_[hover_line_ == 1 ? PointedLine : PlayingLine], wide(song.title),
                       box(85, y + 3, 100, 18), row_colour(song));
}

void SongListView::paint_header(platform::Graphics& g, const SongGroup& group, int32_t index, bool pinned) const {
    const RectF& r = group.header_rect;
    if (pinned) {
        g.set_clip(platform::RectF{0, 0, r.w, r.h});
        g.clear(0);
        g.reset_clip();
        draw_line(&g, separator_colour, 0, 37, r.w - 1, 37);
    }
    const int32_t current = index == playing_group_ ? current_song_ : 0;
    draw_text(&g, styles_[HeaderText],
              wide(group_header_text(group.name, static_cast<int32_t>(group.songs.size()), current)),
              box(30, r.y, r.w, r.h), true);
    draw_picture(g, group.expanded == 1 ? pictures_.expanded : pictures_.collapsed, 11, r.y + 11);
    draw_picture(g, pictures_.menu, static_cast<float>(width() - 40), r.y + 11);
    draw_line(&g, separator_colour, 0, r.y, r.w - 1, r.y);
}
