#include "shell/search_panel.h"

#include "online/online_song_list.h"
#include "online/page_bar.h"
#include "platform/code_page.h"
#include "shell/main_widget_events.h"
#include "shell/main_widgets.h"
#include "shell/main_window.h"
#include "shell/search_widget_events.h"

namespace {

// The tabs in SearchSource order.
constexpr const char* source_names[] = {"酷狗", "本地", "DJKK", "QQ音乐", "酷我"};

FontSpec white_bold(std::optional<int32_t> size = std::nullopt) {
    return make_font_spec(FontStyleBit::Bold, std::nullopt, size, make_argb(0xFFFFFF, 200));
}

void create_label(int32_t label, Handle parent, const Rect& rect, std::u16string_view text, FontSpec font,
                  bool hover_highlight) {
    main_widgets.labels[label].create(parent, rect, WideText::from_utf16(text), LabelFrame::None, std::move(font), 0,
                                      true, false, hover_highlight);
}

}  // namespace

void build_search_panel(Handle parent) {
    const int32_t w = main_window.width(), h = main_window.height();
    search_results.create(parent, {5, 65, w - 320, h - 270}, true, false, 40, {});
    search_results.set_event_callback(on_main_widget_event);
    create_label(4, parent, {20, 40, 400, 18}, u"", white_bold(), false);
    create_label(5, parent, {w - 365, 40, 50, 20}, u"全选", white_bold(14), true);
    main_widgets.labels[5].set_event_callback(on_search_widget_event);
    create_label(6, parent, {w - 450, 40, 80, 20}, u"添加到列表", white_bold(14), true);
    main_widgets.labels[6].set_event_callback(on_search_widget_event);
    create_label(7, parent, {w - 545, 40, 80, 20}, u"来源：", white_bold(14), false);
    TabStrip& tabs = main_widgets.source_tabs;
    tabs.create(parent, {5, 0, w - 310, 35});
    for (const char* name : source_names) tabs.add_tab(platform::utf8_to_gb18030(name));
    tabs.invalidate();
    tabs.set_event_callback(on_search_widget_event);
    search_page_bar.create(parent, {5, 430, w - 320, 40});
    search_page_bar.set_event_callback(on_search_widget_event);
}
