// Looking up this process's own top-level windows by class and title.
// UI thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The first skinned window, in creation order, of the class whose title,
// lower-cased, contains `text` lower-cased (ASCII letters only); 0 for none.
int32_t find_instance_window(std::string_view text, std::string_view class_name);
// The window's title as GB18030 text; empty for no window.
std::string get_window_title(int32_t window);
