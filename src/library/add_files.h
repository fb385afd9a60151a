// Adding chosen files to a group: the desktop's file chooser with several
// files at once, then the same rows, title/artist rule and duplicate test
// as the folder scan, through the same worker (behind a running scan).
// Duplicates and failures are reported in a balloon.
//
// Threads: UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The chooser's paths (GB18030), or none when it was cancelled. The
// program's current folder never changes.
std::vector<std::string> open_files_dialog(uint64_t owner_x11_window, std::string_view title,
                                           std::string_view filter, std::string_view initial_folder = {});
// Adds the paths to the group; with `several` cleared nothing happens. The
// ids are the group's count + the path's 1-based place in the list.
void add_files_to_list(const std::vector<std::string>& paths, bool several, int32_t group);
// Replaces `target` by a copy of `source` unless they are the same object.
void assign_text_copy(const std::string& source, std::string& target);
