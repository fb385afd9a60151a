#include "shell/main_panels.h"

#include "framework/setting_defaults.h"
#include "shell/main_window.h"

std::array<GlyphIcon, 16> main_panels;

LeftPanelLayout left_panel_layout(int32_t spectrum_mode, int32_t window_height) {
    if (spectrum_mode == 0) return {{0, 44, 300, window_height - 144}, window_height - 144, 9};
    return {{0, 90, 300, window_height - 200}, window_height - 200, 55};
}

namespace {

void create_panel(int32_t panel, Handle parent, const Rect& rect, ARGB fill_colour = 0) {
    main_panels[panel].create(parent, rect, {.shape = static_cast<int32_t>(GlyphShape::Rectangle),
                                             .fill_colour = fill_colour,
                                             .visible = false});
}

}  // namespace

ARGB black_at_setting_alpha(const char* key) { return make_argb(0, read_setting_int("Player", key)); }

void create_main_panels(int32_t width, int32_t height) {
    const Rect right_page{299, 50, width - 300, height - 80};
    create_panel(content_panel, main_window.handle(), {5, 30, width - 5, height - 90},
                 black_at_setting_alpha("sknAlpha"));
    const Handle content = main_panels[content_panel].handle();
    create_panel(search_panel, content, right_page);
    create_panel(left_panel, content, {0, 0, 300, height - 80}, black_at_setting_alpha("listAlpha"));
    create_panel(online_panel, content, right_page);
    const Handle left = main_panels[left_panel].handle();
    create_panel(song_list_panel, left,
                 left_panel_layout(read_setting_int("Setting", "Startswo"), height).song_list_page);
    for (int32_t page = 7; page <= 10; ++page) create_panel(page, left, {0, 95, 300, height - 200});
}
