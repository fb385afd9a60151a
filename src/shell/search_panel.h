// The search page (main panel 2): the result list, its status line, "全选",
// "添加到列表", the source tabs and the page bar, laid out for the main
// window's current size. UI thread only.
#pragma once

#include "widgets/widget.h"

void build_search_panel(Handle parent);
