#include "shell/search_widget_events.h"

#include "library/song_list_view.h"
#include "online/online_store.h"
#include "online/page_bar.h"
#include "online/search.h"
#include "online/search_hooks.h"
#include "platform/code_page.h"
#include "shell/main_panels.h"
#include "shell/main_widgets.h"

namespace {

void search_from_box(int32_t page) {
    search_songs(main_widgets.edit_boxes[1].text_ansi(), static_cast<SearchSource>(main_widgets.source_tabs.selected()),
                 page);
}

void show_search_panel(const std::string& keyword) {
    main_widgets.back_link.set_text_ansi(keyword);
    main_widgets.back_link.mode(1);
    main_widgets.segment_selector.set_flag(0);
    main_panels[search_panel].visible(true);
    main_panels[online_panel].visible(false);
    main_widgets.labels[4].set_text(
        make_wide_text(platform::utf8_to_gb18030("搜索到[") + keyword + platform::utf8_to_gb18030("]相关歌曲。")));
}

}  // namespace

void search_from_search_box() { search_from_box(1); }

int32_t on_search_widget_event(int32_t, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t, int32_t,
                               int32_t) {
    MainWidgets& w = main_widgets;
    if (code == NotifyCode::Click && widget == w.labels[5].handle()) {
        const int32_t check = w.labels[5].option() != 0 ? 0 : 1;
        search_results.check_all(check);
        w.labels[5].option(check);
    } else if (code == NotifyCode::Click && widget == w.labels[6].handle()) {
        search_results.add_checked_to_default_list();
        song_list.refresh();
    } else if (code == NotifyCode::TabClicked && widget == w.source_tabs.handle()) {
        search_from_box(1);
    } else if (code == NotifyCode::PageCommand && widget == search_page_bar.handle() &&
               w.source_tabs.selected() != static_cast<int32_t>(SearchSource::Local)) {
        search_from_box(page_for_command(a1, a2, search_page_bar.current_page()));
    }
    return 0;
}

void install_online_shell_hooks() {
    OnlineHooks hooks;
    hooks.show_search_panel = show_search_panel;
    hooks.show_check_labels = [](bool visible) {
        main_widgets.labels[5].visible(visible);
        main_widgets.labels[6].visible(visible);
    };
    hooks.search_box_text = [] { return main_widgets.edit_boxes[1].text_ansi(); };
    hooks.set_search_box_text = [](const std::string& text) { main_widgets.edit_boxes[1].set_text(text); };
    hooks.selected_source_tab = [] { return main_widgets.source_tabs.selected(); };
    hooks.rank_strip = []() -> SearchRankStrip* {
        return main_widgets.search_rank_strip.handle() != 0 ? &main_widgets.search_rank_strip : nullptr;
    };
    install_online_hooks(std::move(hooks));
    connect_search_results_store();
}
