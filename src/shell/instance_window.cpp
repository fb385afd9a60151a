#include "shell/instance_window.h"

#include "framework/depth_list.h"
#include "framework/skin_window.h"
#include "platform/code_page.h"
#include "platform/window/window_system.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Trail bytes of double-byte characters can be ASCII letters: only
// single-byte characters are lowered.
std::string lowered(std::string_view text) {
    std::string result(text);
    for (size_t i = 0; i < result.size();) {
        const size_t length = std::max<size_t>(1, platform::gb18030_char_length(result, i));
        if (length == 1) result[i] = platform::ascii_lower(result[i]);
        i += length;
    }
    return result;
}

// Platform ids of the skinned windows, oldest first.
std::vector<int32_t> windows_in_creation_order() {
    std::vector<int32_t> windows;
    for (Handle handle = window_list_tail(); handle != 0;) {
        Node* node = node_of(handle);
        if (!node) break;
        if (auto* window = dynamic_cast<SkinWindow*>(node); window && window->hwnd() != 0)
            windows.push_back(window->hwnd());
        handle = node->node.window_prev;
    }
    std::reverse(windows.begin(), windows.end());
    return windows;
}

}  // namespace

std::string get_window_title(int32_t window) {
    if (!platform::is_window(window)) return {};
    return platform::utf16_to_gb18030(platform::window_title(window));
}

int32_t find_instance_window(std::string_view text, std::string_view class_name) {
    const std::string wanted = lowered(text);
    for (int32_t window : windows_in_creation_order()) {
        if (platform::window_class_name(window) != class_name) continue;
        if (lowered(get_window_title(window)).find(wanted) != std::string::npos) return window;
    }
    return 0;
}
