#include "playback/lyric_text_edits.h"

#include <cstdint>

#include "platform/code_page.h"
#include "playback/opencc_library.h"

namespace {

// One OpenCC configuration, opened at first use and kept for the process;
// the text is left as it is without the library.
class ScriptConverter {
public:
    explicit ScriptConverter(const char* configuration)
        : opencc_(opencc_library()), handle_(opencc_ ? opencc_->opencc_open(configuration) : closed) {}
    ~ScriptConverter() {
        if (is_open()) opencc_->opencc_close(handle_);
    }
    ScriptConverter(const ScriptConverter&) = delete;
    ScriptConverter& operator=(const ScriptConverter&) = delete;

    std::string convert(std::string_view text) const {
        if (!is_open() || text.empty()) return std::string(text);
        const std::string utf8 = platform::gb18030_to_utf8(text);
        char* converted = opencc_->opencc_convert_utf8(handle_, utf8.data(), utf8.size());
        if (!converted) return std::string(text);
        std::string out = platform::utf8_to_gb18030(converted);
        opencc_->opencc_convert_utf8_free(converted);
        return out;
    }

private:
    static inline const opencc_t closed = reinterpret_cast<opencc_t>(-1);  // what a failed open gives

    bool is_open() const { return handle_ != closed; }

    const OpenccLibrary* opencc_;
    opencc_t handle_;
};

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The low 16 bits of the piece's leading decimal number.
char16_t reference_unit(std::string_view piece) {
    size_t i = 0;
    while (i < piece.size() && is_space(piece[i])) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    uint16_t value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i)
        value = static_cast<uint16_t>(value * 10 + (piece[i] - '0'));
    return static_cast<char16_t>(negative ? static_cast<uint16_t>(-value) : value);
}

}  // namespace

std::string to_simplified(std::string_view text) {
    static const ScriptConverter converter("t2s.json");
    return converter.convert(text);
}

std::string to_traditional(std::string_view text) {
    static const ScriptConverter converter("s2t.json");
    return converter.convert(text);
}

std::string decode_char_refs(std::string_view text) {
    std::u16string units;
    size_t at = text.find("&#");
    while (at != text.npos) {
        const size_t start = at + 2;
        at = text.find("&#", start);
        const char16_t unit = reference_unit(text.substr(start, at == text.npos ? text.npos : at - start));
        if (unit == 0) break;
        units.push_back(unit);
    }
    return platform::utf16_to_gb18030(units);
}
