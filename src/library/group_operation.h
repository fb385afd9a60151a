// The dispatcher through which menus, the folder scan, the add-files dialog
// and the anniversary reload ask the song list to add, refresh or rename a
// group, or the greeting to refresh.
// Threads: any. Called off the UI thread, the operation is handed to the UI
// thread, which owns the song list, music_db and the panels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class GroupOp : int32_t {
    Add = 1,              // create a group with the display name
    Refresh = 2,          // lay out and repaint the song list
    Rename = 3,           // rename the group to the display name
    RefreshGreeting = 4,  // the spectrum panel shows today's greeting again
};

// Names are GB18030. A value outside 1..4 does nothing.
void group_operation(GroupOp op, std::optional<int32_t> group = {}, std::optional<std::string> name = {});
