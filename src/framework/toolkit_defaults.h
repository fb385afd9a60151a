// The process-wide defaults that fonts, text styles and windows built without
// explicit values take. Zero (and an empty family) until the toolkit's font
// start-up sets them; each accessor stores the given value, if any, and
// returns the current one. Safe on any thread.
#pragma once

#include "framework/wide_text.h"

#include <cstdint>
#include <optional>

// A copy: changing it does not change the default, nor does changing the
// text handed in afterwards.
WideText default_family_text(const std::optional<WideText>& set = std::nullopt);
int32_t text_rendering_hint(std::optional<int32_t> set = std::nullopt);
int32_t default_font_size(std::optional<int32_t> set = std::nullopt);
uint32_t default_text_colour(std::optional<uint32_t> set = std::nullopt);    // ARGB
uint32_t default_shadow_colour(std::optional<uint32_t> set = std::nullopt);  // ARGB
int32_t default_window_style(std::optional<int32_t> set = std::nullopt);     // WindowStyleBits
int32_t default_font_style(std::optional<int32_t> set = std::nullopt);       // FontStyleBits

// The values the font start-up sets once the family is chosen: hint 4,
// size 13, white text, black shadow at alpha 10, window style 43, font style
// 576 (centred both ways).
void set_standard_toolkit_defaults();
