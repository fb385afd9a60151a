#include "framework/toolkit_defaults.h"

#include "framework/value_records.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex family_mutex;
WideText default_font_family;
std::atomic<int32_t> text_hint_default{0};
std::atomic<int32_t> font_size_default{0};
std::atomic<uint32_t> text_colour_default{0};
std::atomic<uint32_t> shadow_colour_default{0};
std::atomic<int32_t> window_style_default{0};
std::atomic<int32_t> font_style_default{0};

template <typename T>
T access(std::atomic<T>& value, std::optional<T> set) {
    if (set) value = *set;
    return value;
}

}  // namespace

WideText default_family_text(const std::optional<WideText>& set) {
    std::lock_guard lock(family_mutex);
    if (set) default_font_family = set->clone();
    return default_font_family.clone();
}

int32_t text_rendering_hint(std::optional<int32_t> set) { return access(text_hint_default, set); }
int32_t default_font_size(std::optional<int32_t> set) { return access(font_size_default, set); }
uint32_t default_text_colour(std::optional<uint32_t> set) { return access(text_colour_default, set); }
uint32_t default_shadow_colour(std::optional<uint32_t> set) { return access(shadow_colour_default, set); }
int32_t default_window_style(std::optional<int32_t> set) { return access(window_style_default, set); }
int32_t default_font_style(std::optional<int32_t> set) { return access(font_style_default, set); }

void set_standard_toolkit_defaults() {
    text_rendering_hint(4);
    default_font_size(13);
    default_text_colour(make_argb(0x00FFFFFF));
    default_shadow_colour(make_argb(0, 10));
    default_window_style(43);
    default_font_style(576);
}
