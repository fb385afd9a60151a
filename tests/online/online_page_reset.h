// Puts the online page's globals back as a test found them: hooks removed,
// the widget set unbuilt, the lists and page bar destroyed, no hot words.
#pragma once

#include "online/chart_list.h"
#include "online/hot_keywords.h"
#include "online/online_song_list.h"
#include "online/page_bar.h"
#include "online/search_hooks.h"

inline void reset_online_page() {
    install_online_hooks({});
    reset_widget_set_built();
    chart_lists[1].release();
    chart_lists[2].release();
    search_results.release();
    search_page_bar.release();
    hot_keywords.clear();
}
