// The texts adding songs shows: the scan's summary, the balloon of added
// files, and the open-file dialog's filter read into chooser filters.
// Texts GB18030. Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/scan_rows.h"
#include "platform/desktop/file_chooser.h"

// "扫描完成，共添加N首，过滤M首重复。", with "，K首无法添加" before "。" when K > 0.
std::string scan_summary_text(const AddCounts& counts);
// "无法读取：" + folder.
std::string unreadable_folder_text(std::string_view folder);

struct BalloonText {
    std::string title;
    std::string text;
    int32_t icon = 0;  // 1 information, 3 error
};
// Duplicates give "过滤重复歌曲！"; failures alone give "添加歌曲"; otherwise none.
std::optional<BalloonText> add_files_balloon(const AddCounts& counts);

// The filter of the open-file dialog: display name, pattern list (";"
// between patterns), display name, ..., all joined by "|".
std::string add_files_filter_text();
std::vector<platform::FileFilter> parse_file_filter(std::string_view filter);
