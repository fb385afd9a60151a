// Which font families exist and which installed family a name resolves to.
// Lookups are exact (ASCII case aside): fontconfig would otherwise
// substitute a family for any name. Installed fonts come first, then fonts
// the program adds itself (private fonts, from a file or from bytes), which
// only supply families the system lacks. Aliases make a family the system
// cannot have (the Windows CJK default, "微软雅黑") resolve to an installed
// one. Thread-safe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class FontScope { Installed, Private };

struct ResolvedFamily {
    std::string family;  // the name to ask the text engine for (UTF-8)
    FontScope scope = FontScope::Installed;
};

// nullopt when no installed font, alias or private font has that family.
std::optional<ResolvedFamily> resolve_font_family(std::string_view utf8_family);

inline bool font_family_exists(std::string_view utf8_family) {
    return resolve_font_family(utf8_family).has_value();
}

// Adds a font file or font bytes to the private fonts; false when nothing
// usable was added.
bool add_private_font_file(const std::filesystem::path& path);
bool add_private_font_memory(std::span<const uint8_t> bytes);

// Makes `from` resolve to the installed family `to` (when it exists).
void set_family_alias(std::string_view from, std::string_view to);

// Reads the installed fonts (fontconfig's configuration and caches) now, so
// that a worker can do it while the window system starts; a lookup made
// meanwhile waits for that read instead of reading again.
void load_installed_fonts();

// Grows whenever the private fonts change (text engines reload then).
uint64_t font_registry_generation();

}  // namespace platform
