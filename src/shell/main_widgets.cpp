#include "shell/main_widgets.h"

#include <string>

#include "framework/setting_defaults.h"
#include "framework/skin_resources.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "library/song_list_view.h"
#include "online/online_panel.h"
#include "platform/code_page.h"
#include "shell/main_panels.h"
#include "shell/main_widget_events.h"
#include "shell/main_window.h"
#include "shell/popup_menus.h"
#include "shell/search_panel.h"
#include "shell/search_widget_events.h"
#include "shell/tray_panel.h"

MainWidgets main_widgets;
int32_t creating_list = 0;

namespace {

constexpr int32_t spectrum_peak_hold_frames = 30;

Handle panel(int32_t number) { return main_panels[number].handle(); }

std::string skin(const std::string& name) { return fetch_skin_resource(name); }

FontSpec time_font(int32_t size) {
    return make_font_spec(FontStyleBit::Bold | FontStyleBit::LineCenter, std::nullopt, size,
                          make_argb(0xFFFFFF, 200));
}

void create_bottom_bar(int32_t width, int32_t height) {
    main_widgets.bars[1].create(main_window.handle(), {5, height - 61, width - 5, 70}, 0, ShapeStyle::FilledRect,
                                std::nullopt, 0, {}, false);
}

void create_user_picture() {
    SpinningCover& picture = main_widgets.pictures[1];
    picture.create(panel(content_panel), {310, 4, 37, 37}, decode_image(skin("\\icons\\loading.jpg"), 37, 37), true,
                   CoverShape::Circle);
    picture.set_event_callback(on_search_widget_event);
}

void create_song_list(int32_t height) {
    const int32_t list_height = left_panel_layout(read_setting_int("Setting", "Startswo"), height).song_list_height;
    song_list.create(panel(song_list_panel), 0, 0, 300, list_height, true, false, 40, 25);
    song_list.set_event_callback(on_main_widget_event);
}

// A stored play mode of 0 means none chosen yet: the first, list loop.
void create_play_mode_button(int32_t width) {
    if (player_state.play_mode == 0) player_state.play_mode = 1;
    const std::string mode = std::to_string(player_state.play_mode);
    main_widgets.picture_buttons[1].create(main_widgets.bars[1].handle(), {width - 170, 19, 26, 26},
                                           skin("\\b\\xh_" + mode + ".png"), skin("\\b\\xh_q" + mode + ".png"));
}

void create_bar_button(int32_t button, const Rect& rect, const char* normal, const char* hover = "") {
    main_widgets.picture_buttons[button].create(main_widgets.bars[1].handle(), rect, skin(normal),
                                                hover[0] ? skin(hover) : std::string());
}

void create_level_meter() {
    main_widgets.level_meter.create(main_window.handle(), {5, 5, 110, 30},
                                    read_setting_int("Setting", "StartWithWindows"), false);
}

EditBoxOptions box_colours() {
    return {.selection_colour = make_argb(0x00FF00, 150),
            .fill_colour = make_argb(0xFFFFFF, 50),
            .border_colour = make_argb(0xFFFFFF, 80)};
}

void create_search_box() {
    EditBoxOptions options = box_colours();
    options.text = platform::utf8_to_gb18030("随便搜索听..");
    options.font = make_font_spec(FontStyleBit::AlignNear | FontStyleBit::LineCenter, std::nullopt, std::nullopt,
                                  make_argb(0xFFFFFF, 150));
    options.hover_border_colour = make_argb(0xFFFFFF, 20);
    options.icon = true;
    options.icon_bytes = skin("\\list\\s1.png");
    options.corner_radius = 12;
    main_widgets.edit_boxes[1].create(panel(content_panel), {350, 10, 230, 25}, options);
    main_widgets.edit_boxes[1].set_event_callback(on_main_widget_event);
}

void create_list_name_box() {
    EditBoxOptions options = box_colours();
    options.font = make_font_spec(FontStyleBit::AlignNear | FontStyleBit::LineCenter);
    options.visible = false;
    main_widgets.edit_boxes[2].create(panel(song_list_panel), {15, 5, 210, 30}, options);
    main_widgets.edit_boxes[2].set_event_callback(on_main_widget_event);
}

void create_rank_strip(int32_t width) {
    main_widgets.search_rank_strip.create(panel(content_panel), {685, 4, width - 700, 35});
    main_widgets.search_rank_strip.set_event_callback(on_online_panel_event);
}

void create_back_link() {
    main_widgets.back_link.create(panel(content_panel), {590, 10, 90, 25}, app_info.title);
    main_widgets.back_link.set_event_callback(on_main_widget_event);
}

void create_cancel_button() {
    main_widgets.text_buttons[1].create(panel(song_list_panel), {230, 5, 55, 30}, WideText::from_utf16(u"取消"),
                                        {.base_colour = make_argb(0xB38612, 255)}, false);
}

// The left panel's view tabs: normal and hover pictures.
constexpr std::pair<const char*, const char*> nav_pictures[] = {
    {"\\k\\m.png", "\\k\\m2.png"}, {"\\k\\y.png", "\\k\\y2.png"}, {"\\k\\d.png", "\\k\\d2.png"},
    {"\\k\\s.png", "\\k\\s1.png"}, {"\\k\\x.png", "\\k\\x2.png"},
};

void create_nav_buttons(int32_t height) {
    const int32_t y = left_panel_layout(read_setting_int("Setting", "Startswo"), height).nav_y;
    for (int32_t i = 1; i <= 5; ++i) {
        const auto& [normal, hover] = nav_pictures[i - 1];
        SkinButtonLook look{.font = make_font_spec(FontStyleBit::AlignNear | FontStyleBit::LineCenter),
                            .style = SkinButtonStyle::Picture,
                            .first_picture = skin(normal),
                            .second_picture = skin(hover)};
        if (i > 1) look.base_colour = 0;
        main_widgets.nav_buttons[i].create(panel(left_panel), {30 + 50 * (i - 1), y, 30, 30}, {}, look);
    }
    main_widgets.nav_buttons[1].selected(1);
}

void create_transport_buttons() {
    create_bar_button(4, {85, 10, 40, 40}, "\\pay\\abc.png");
    create_bar_button(5, {45, 20, 20, 20}, "\\pay\\s1.png", "\\pay\\s2.png");
    create_bar_button(6, {90, 15, 30, 30}, "\\pay\\b.png", "\\pay\\z.png");
    create_bar_button(7, {145, 20, 20, 20}, "\\pay\\x1.png", "\\pay\\x2.png");
}

void create_time_and_title_labels(int32_t width) {
    const Handle bar = main_widgets.bars[1].handle();
    main_widgets.labels[1].create(bar, {width - 275, 25, 60, 15}, WideText::from_utf16(u"00:00/"), LabelFrame::None,
                                  time_font(13), 0);
    main_widgets.labels[2].create(bar, {width - 232, 25, 50, 15}, WideText::from_utf16(u"00:00"), LabelFrame::None,
                                  time_font(13), 0);
    WideText title;
    title.set_ansi(app_info.title);
    main_widgets.labels[3].create(bar, {210, 23, width - 710, 18}, title, LabelFrame::None, time_font(15), 30);
}

void create_seek_bar(int32_t width, int32_t height) {
    const std::string strip = skin("\\a\\lo.png");
    main_widgets.seek_bar.create(main_window.handle(), {5, height - 84, width - 10, 40},
                                 {.maximum = 1000,
                                  .live_notify = true,
                                  .style = SeekBarStyle::Line,
                                  .played_colour = make_argb(app_info.background_colour, 200),
                                  .track_colour = make_argb(0xFFFFFF, 30),
                                  .disabled = true,
                                  .visible = false,
                                  .picture = strip,
                                  .strip_frames = 40,
                                  .animation_frames = 40});
    main_widgets.seek_bar.set_event_callback(on_main_widget_event);
}

void create_segment_selector(int32_t width) {
    main_widgets.segment_selector.create(main_widgets.bars[1].handle(), {width - 470, 23, 180, 20});
    main_widgets.segment_selector.set_event_callback(on_main_widget_event);
}

void create_volume_control(int32_t width, int32_t height) {
    main_widgets.volume_control.create(main_window.handle(), {width - 90, height - 173, 40, 160}, remembered_volume(),
                                       false);
    main_widgets.volume_control.set_event_callback(on_main_widget_event);
}

// Also the entries nobody creates: whoever attaches one later finds its callback.
void set_callbacks_by_array() {
    for (int32_t i = 1; i <= 10; ++i) {
        main_widgets.nav_buttons[i].set_event_callback(on_main_widget_event);
        main_widgets.text_buttons[i].set_event_callback(on_main_widget_event);
        main_widgets.extra_buttons[i].set_event_callback(on_main_widget_event);
        main_widgets.picture_buttons[i].set_event_callback(on_search_widget_event);
    }
    song_list.set_event_callback(on_main_widget_event);
}

}  // namespace

void build_main_widgets(int32_t width, int32_t height) {
    create_main_panels(width, height);
    main_widgets.spectrum_panel.create(panel(left_panel), {0, 0, 299, 45},
                                       {.peak_hold_ticks = spectrum_peak_hold_frames},
                                       read_setting_int("Setting", "Startswo"));
    create_bottom_bar(width, height);
    create_user_picture();
    create_song_list(height);
    build_search_panel(panel(search_panel));
    create_play_mode_button(width);
    create_bar_button(2, {width - 130, 19, 24, 24}, "\\a\\po2.png", "\\a\\po1.png");
    create_level_meter();
    create_search_box();
    create_list_name_box();
    create_rank_strip(width);
    create_back_link();
    create_cancel_button();
    create_nav_buttons(height);
    create_transport_buttons();
    create_time_and_title_labels(width);
    create_seek_bar(width, height);
    setup_tray_menu();
    build_popup_menus();
    create_segment_selector(width);
    create_volume_control(width, height);
    set_callbacks_by_array();
}

void show_main_panels_and_controls() {
    for (int32_t number : {content_panel, left_panel, online_panel, song_list_panel}) main_panels[number].visible(true);
    main_widgets.bars[1].visible(true);
    main_widgets.seek_bar.visible(true);
    main_widgets.volume_control.visible(true);
    main_widgets.level_meter.visible(true);
}
