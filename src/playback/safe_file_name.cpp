#include "playback/safe_file_name.h"

#include "platform/code_page.h"

namespace {

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string safe_file_name(std::string_view text) {
    // Works on the decoded characters: a GB18030 trail byte may be 0x5C ("\").
    const std::u16string units = platform::gb18030_to_utf16(text);
    std::u16string name;
    name.reserve(units.size());
    for (char16_t u : units) name.push_back(u == u'/' || u == u'\\' || is_control(u) ? u'_' : u);
    std::string utf8 = platform::utf16_to_utf8(name);
    if (utf8.size() > max_safe_file_name_bytes) {
        size_t end = max_safe_file_name_bytes;
        while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
        utf8.resize(end);
    }
    if (utf8.empty() || utf8 == "." || utf8 == "..") return "_";
    return utf8;
}
