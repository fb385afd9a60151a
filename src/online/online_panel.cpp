#include "online/online_panel.h"

#include "framework/settings.h"
#include "online/chart_list.h"
#include "online/chart_loaders.h"
#include "online/online_store.h"
#include "online/search.h"
#include "online/search_hooks.h"
#include "online/search_rank_strip.h"
#include "platform/call_if_set.h"

namespace {

ChartList* chart_of(Handle widget) {
    for (int32_t i = 1; i <= 5; ++i)
        if (widget != 0 && chart_lists[i].handle() == widget) return &chart_lists[i];
    return nullptr;
}

}  // namespace

void build_online_panel(int32_t width, Handle parent) {
    chart_lists[1].create(parent, {width - 650, 0, 330, 240}, ChartKind::RisingChart);
    chart_lists[2].create(parent, {5, 0, 350, 240}, ChartKind::NewSongs);
    for (int32_t i = 1; i <= 5; ++i) chart_lists[i].set_event_callback(on_online_panel_event);
    std::string box_text = call_if_set(online_hooks().search_box_text);
    start_worker_thread(load_new_songs);
    start_worker_thread([box_text = std::move(box_text)] { load_search_ranking(box_text); });
}

int32_t on_online_panel_event(int32_t, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t, int32_t,
                              int32_t) {
    if (code == NotifyCode::ItemAction && a1 == 1 && a2 != 0) {
        const ChartList* chart = chart_of(widget);
        if (!chart || !chart->item(a2)) return 0;
        const OnlineSong song{chart->item_text("title", a2), chart->item_text("path", a2), chart->item_text("gs", a2),
                              chart->item_text("zj", a2),    chart->item_text("bz", a2),   chart->item_int("ys", a2),
                              chart->item_int("lx", a2)};
        when_song_lists_loaded([song] { store_and_play(song); });
        return 0;
    }
    SearchRankStrip* strip = call_if_set(online_hooks().rank_strip);
    if (code == NotifyCode::KeywordClicked && a1 != 0 && strip && widget == strip->handle()) {
        const auto& selected = online_hooks().selected_source_tab;
        search_songs(strip->keyword(a1), static_cast<SearchSource>(selected ? selected() : 1), 1);
    }
    return 0;
}
