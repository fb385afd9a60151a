#include "framework/fonts.h"

#include "framework/system_path.h"
#include "framework/toolkit_defaults.h"
#include "platform/code_page.h"
#include "platform/file_io.h"

namespace {

const char16_t kFallbackFamily[] = u"微软雅黑";

}  // namespace

void init_fonts(const std::optional<std::string>& font_bytes, const std::optional<std::string>& font_file,
                const std::optional<WideText>& family) {
    std::error_code error;
    if (font_file && !font_file->empty() && std::filesystem::is_regular_file(system_path_to_native(*font_file), error)) {
        add_private_font_file(WideText::from_utf16(platform::gb18030_to_utf16(*font_file)));
    } else if (font_bytes && !font_bytes->empty()) {
        add_private_memory_font(*font_bytes);
    }
    if (family && font_family_exists(*family)) {
        default_family_text(*family);
    } else {
        default_family_text(WideText::from_utf16(kFallbackFamily));
    }
    set_standard_toolkit_defaults();
}

bool add_private_font_file(const WideText& path) {
    return platform::add_private_font_file(system_path_to_native(platform::utf16_to_gb18030(path.to_utf16())));
}

bool add_private_memory_font(std::string_view bytes) {
    return platform::add_private_font_memory(platform::byte_span(bytes));
}

bool font_family_exists(const WideText& name) { return create_font_family(name.to_utf16()).has_value(); }

std::optional<platform::ResolvedFamily> create_font_family(std::u16string_view name) {
    const size_t end = std::min(name.find(u'\0'), name.size());
    return platform::resolve_font_family(platform::utf16_to_utf8(name.substr(0, end)));
}

std::string folder_of(std::string_view path) {
    const size_t last = platform::rfind_ascii(path, '\\');
    if (last == std::string_view::npos) return {};
    return std::string(path.substr(0, last + 1));
}
