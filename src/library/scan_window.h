// The folder scan's window: the song list's menu opens it for a group, its
// button asks for a folder, and the scan then fills the group while the
// window shows the file in progress and a running count. The walking and
// probing run on scan_worker; the rows are written on the UI thread.
//
// Threads: UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/skin_window.h"
#include "widgets/marquee_label.h"
#include "widgets/notify_code.h"
#include "widgets/shape_widget.h"
#include "widgets/skin_button.h"
#include "widgets/toggle_button.h"

// The window and its widgets, built anew each time the window opens.
struct ScanWindowParts {
    SkinWindow window;
    SkinButton button;                          // "选择目录"
    std::array<MarqueeLabel, 2> status_labels;  // [0] status line, [1] running count (shown while busy)
    std::array<ShapeWidget, 1> lines;           // the bar under the caption
    std::array<ToggleButton, 2> options;        // [0] "同时扫描子目录", [1] "对隐藏目录扫描"
};

extern int32_t scan_group;                          // 1-based group the next scan adds to
extern std::unique_ptr<ScanWindowParts> scan_window;  // null before the first opening
extern std::string scan_folder_path;                // the folder of the running scan (GB18030)
extern std::string browse_initial_dir;              // where the folder chooser opened last

// Mode 1 scans into the group (the only mode the button acts in). A window
// already open takes the new group and names it in its caption; a running
// scan keeps its own group.
void open_scan_window(int32_t mode, std::string_view group_name, int32_t group);
bool scan_window_open();
// The button's event callback: a click chooses a folder and starts the scan.
int32_t on_scan_choose_folder(int32_t host, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t a3,
                              int32_t a4, int32_t a5);
// The desktop's folder chooser; the chosen folder (GB18030) or "" when
// cancelled. `title` defaults to "请选择一个文件夹".
std::string browse_for_folder(std::string_view title, std::string_view initial_folder,
                              uint64_t owner_x11_window = 0);
// Reads the options and scans scan_folder_path into the group.
void scan_thread(int32_t group);
// Queues the scan of `folder` into `group`; the summary shows when it ends.
bool scan_folder(std::string_view folder, const std::vector<std::string>& patterns, bool include_hidden,
                 bool subfolders, int32_t group);
void set_scan_status(std::string_view text);  // the status line, when the window is open
void set_scan_count(std::string_view text);   // the running count
// Busy while an adding job runs (button disabled, options hidden, count shown), else idle.
void show_scan_look();
