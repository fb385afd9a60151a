// The toolkit's fonts: choosing the default family at start-up, private
// fonts from a file or from bytes, and how every family name is resolved
// (installed fonts first, then the private fonts; exact names, with
// "微软雅黑" standing for an installed CJK sans). UI thread at start-up;
// the lookups are thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/wide_text.h"
#include "platform/graphics/font_registry.h"

// Adds the private font (the file when it exists, else the bytes), chooses
// the default family (the given one when it exists, else "微软雅黑") and sets
// the other toolkit defaults.
void init_fonts(const std::optional<std::string>& font_bytes = std::nullopt,
                const std::optional<std::string>& font_file = std::nullopt,
                const std::optional<WideText>& family = std::nullopt);

bool add_private_font_file(const WideText& path);
bool add_private_memory_font(std::string_view bytes);
bool font_family_exists(const WideText& name);

// The family a name stands for; nullopt when neither the installed nor the
// private fonts have it. Text styles resolve their family through it.
std::optional<platform::ResolvedFamily> create_font_family(std::u16string_view name);

// The path up to and including its last backslash (whole characters only);
// empty when it has none.
std::string folder_of(std::string_view path);
