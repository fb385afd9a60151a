#include "shell/now_playing_view.h"

#include <string>

#include "framework/image.h"
#include "framework/setting_defaults.h"
#include "framework/skin_resources.h"
#include "library/app_info.h"
#include "platform/code_page.h"
#include "shell/main_panels.h"
#include "shell/main_widgets.h"
#include "shell/main_window.h"
#include "shell/search_widget_events.h"
#include "shell/settings_change.h"

namespace {

constexpr ColourValue divider_grey = 0xE6E6E6;  // (230, 230, 230)
constexpr int32_t divider_alpha = 50;

struct DecorationPicture {
    int32_t index;
    Rect rect;  // x below 0 counts from the right edge: w + x
    const char* entry;
};

// The decoration pictures in the order they are made (the album panel comes
// between the ninth and the cord); rects in panel 3 for a window of width w.
Rect place(const Rect& rect, int32_t w) { return {rect.x < 0 ? w + rect.x : rect.x, rect.y, rect.w, rect.h}; }

constexpr DecorationPicture hidden_pictures[] = {
    {1, {100, 5, 24, 6}, "\\a\\vg.png"},      {2, {200, 5, 24, 6}, "\\a\\vg.png"},
    {3, {-500, 5, 24, 6}, "\\a\\vg.png"},     {4, {-400, 5, 24, 6}, "\\a\\vg.png"},
    {6, {136, 11, 152, 191}, "\\a\\vd_1.png"}, {7, {36, 11, 152, 191}, "\\a\\vd.png"},
    {8, {-564, 11, 152, 191}, "\\a\\vd_1.png"}, {9, {-464, 11, 152, 191}, "\\a\\vd.png"},
};
constexpr DecorationPicture cord_picture = {5, {-340, 2, 16, 129}, "\\a\\cord.png"};

void create_picture(Handle parent, const DecorationPicture& picture, int32_t w, bool visible) {
    main_widgets.album_pictures[picture.index].create(parent, place(picture.rect, w),
                                                      decode_image(fetch_skin_resource(picture.entry)), visible);
}

std::string lyric_hint() { return app_info.title + platform::utf8_to_gb18030(" 钟情每一刻原滋味~"); }

void build() {
    const int32_t w = main_window.width(), h = main_window.height();
    GlyphIcon& panel = main_panels[now_playing_panel];
    panel.create(main_panels[content_panel].handle(), {299, 43, w - 300, h - 76});
    const Handle parent = panel.handle();
    main_widgets.bars[2].create(parent, {0, 0, w - 300, 4}, make_argb(divider_grey, divider_alpha), ShapeStyle::Line);
    main_widgets.lyric_view.create(parent, {1, 250, w - 300, h - 400}, lyric_hint());
    main_widgets.lyric_view.set_event_callback(on_search_widget_event);
    for (const DecorationPicture& picture : hidden_pictures) create_picture(parent, picture, w, false);
    main_widgets.album_panel.create(parent, {0, 0, w - 300, 250}, app_info.title,
                                    read_setting_int("Setting", "AlbumMin"));
    create_picture(parent, cord_picture, w, true);
    main_widgets.album_pictures[cord_picture.index].set_event_callback(on_search_widget_event);
}

void remove() {
    for (int32_t i = 1; i <= 9; ++i) main_widgets.album_pictures[i].destroy();
    main_widgets.bars[2].destroy();
    main_widgets.lyric_view.destroy();
    main_widgets.album_panel.disc().destroy();
    main_widgets.album_panel.needle().destroy();
    main_widgets.album_panel.destroy();
    main_panels[now_playing_panel].destroy();
    main_window.rebuild_and_redraw();
}

}  // namespace

bool now_playing_view_built() { return main_panels[now_playing_panel].handle() != 0; }

void build_now_playing_view(int32_t remove_view) {
    if (remove_view == 0 && !now_playing_view_built())
        build();
    else if (remove_view == 1 && now_playing_view_built())
        remove();
}

void toggle_full_height_lyric() {
    if (!now_playing_view_built()) return;
    if (!main_widgets.album_panel.visible()) {
        relayout_album_panel();
        return;
    }
    main_widgets.lyric_view.move_resize(std::nullopt, 20, std::nullopt, main_window.height() - 180);
    main_widgets.album_panel.visible(false);
    main_panels[content_panel].fill_colour(make_argb(0));
    for (int32_t i = 1; i <= 9; ++i) main_widgets.album_pictures[i].visible(true);
}
