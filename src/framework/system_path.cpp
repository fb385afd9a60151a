#include "framework/system_path.h"

#include <string>

#include "platform/code_page.h"
#include "platform/program_path.h"

namespace {

// Doubled separators collapsed, stepping over whole characters: 0x5C is also
// a legal trail byte.
std::string collapse_separators(std::string_view path) {
    std::string out;
    bool after_separator = false;
    for (size_t i = 0; i < path.size();) {
        const size_t n = platform::gb18030_char_length(path, i);
        const bool separator = n == 1 && path[i] == '\\';
        if (!(separator && after_separator)) out.append(path.substr(i, n));
        after_separator = separator;
        i += n;
    }
    return out;
}

}  // namespace

std::filesystem::path system_path_to_native(std::string_view path) {
    if (!path.empty() && path.front() == '\\') return platform::native_path(collapse_separators(path));
    std::string native;
    for (char c : platform::gb18030_to_utf8(path)) {
        const char separator = c == '\\' ? '/' : c;
        if (separator == '/' && !native.empty() && native.back() == '/') continue;
        native += separator;
    }
    return native;
}

std::string native_to_system_path(const std::filesystem::path& path) { return platform::utf8_to_gb18030(path.native()); }

std::string program_folder_text() { return native_to_system_path(platform::program_folder()); }
