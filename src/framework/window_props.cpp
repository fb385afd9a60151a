#include "framework/window_props.h"

#include <map>
#include <utility>

namespace {

// Never destroyed: windows and widgets still alive at exit read it as they go.
std::map<std::pair<int32_t, WindowProp>, int32_t>& props() {
    static auto* p = new std::map<std::pair<int32_t, WindowProp>, int32_t>;
    return *p;
}

}  // namespace

int32_t get_window_prop(int32_t window, WindowProp key) {
    auto it = props().find({window, key});
    return it == props().end() ? 0 : it->second;
}

void set_window_prop(int32_t window, WindowProp key, int32_t value) {
    if (window == 0) return;
    if (value == 0) props().erase({window, key});
    else props()[{window, key}] = value;
}

void clear_window_props(int32_t window) {
    auto& p = props();
    p.erase(p.lower_bound({window, WindowProp::FocusWidget}), p.upper_bound({window, WindowProp::WindowHandle}));
}
