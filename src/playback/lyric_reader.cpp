#include "playback/lyric_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/code_page.h"

namespace {

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Bytes of the sequence a lead byte starts; 0 for a byte that starts none.
size_t utf8_sequence_bytes(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC0 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

struct Utf8Character {
    size_t bytes = 0;  // 0: no valid sequence starts here
    char32_t code = 0;
};

// The valid UTF-8 sequence at `i`: overlong forms, surrogates and code points
// beyond U+10FFFF are not valid.
Utf8Character character_at(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t n = utf8_sequence_bytes(lead);
    if (n == 1) return {1, lead};
    if (n == 0 || i + n > s.size()) return {};
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t cp = lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if (!is_continuation(c)) return {};
        cp = cp << 6 | (c & 0x3F);
    }
    if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {n, cp};
}

bool is_space(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string_view skip_spaces(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && is_space(s[i])) ++i;
    return s.substr(i);
}

// The leading whole number (spaces, a sign, digits; none reads 0), or nothing
// when it does not fit int32.
std::optional<int32_t> leading_integer(std::u16string_view s) {
    s = skip_spaces(s);
    bool negative = false;
    if (!s.empty() && (s[0] == u'+' || s[0] == u'-')) {
        negative = s[0] == u'-';
        s.remove_prefix(1);
    }
    int64_t value = 0;
    for (size_t i = 0; i < s.size() && is_digit(s[i]); ++i) {
        value = value * 10 + (s[i] - u'0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

// The leading decimal number held as a 32-bit float (none reads 0), or
// nothing when it is out of range or not finite.
std::optional<float> leading_float(std::u16string_view s) {
    s = skip_spaces(s);
    if (!s.empty() && s[0] == u'+') s.remove_prefix(1);
    std::string ascii;
    for (char16_t c : s.substr(0, std::min<size_t>(s.size(), 64))) {
        if (c >= 0x80) break;
        ascii.push_back(static_cast<char>(c));
    }
    float value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range || !std::isfinite(value)) return std::nullopt;
    return error == std::errc{} ? value : 0.0f;
}

// Minutes and seconds as whole milliseconds, truncated; nothing when the
// time does not fit int32.
std::optional<int32_t> tag_time_ms(std::u16string_view name, std::u16string_view value) {
    const std::optional<int32_t> minutes = leading_integer(name);
    const std::optional<float> seconds = leading_float(value);
    if (!minutes || !seconds) return std::nullopt;
    const double ms = std::trunc((static_cast<double>(*minutes) * 60 + static_cast<double>(*seconds)) * 1000);
    if (ms < std::numeric_limits<int32_t>::min() || ms > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(ms);
}

bool is_offset_name(std::u16string_view name) {
    constexpr std::u16string_view offset = u"offset";
    if (name.size() != offset.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i] >= u'A' && name[i] <= u'Z' ? name[i] + (u'a' - u'A') : name[i];
        if (c != offset[i]) return false;
    }
    return true;
}

std::u16string_view cut_text(std::u16string_view text) {
    if (text.size() <= max_lyric_line_units) return text;
    size_t end = max_lyric_line_units;
    // Never half a surrogate pair.
    if (text[end] >= 0xDC00 && text[end] <= 0xDFFF) --end;
    return text.substr(0, end);
}

void read_file_line(std::u16string_view line, LrcText& out, size_t room) {
    const size_t last_close = line.rfind(u']');
    const std::u16string_view text =
        last_close == line.npos ? std::u16string_view{} : cut_text(line.substr(last_close + 1));
    size_t from = 0;
    while (true) {
        const size_t open = line.find(u'[', from);
        if (open == line.npos) return;
        const size_t colon = line.find(u':', open + 1);
        if (colon == line.npos) return;
        const size_t close = line.find(u']', colon + 1);
        if (close == line.npos) return;
        const std::u16string_view name = line.substr(open + 1, colon - open - 1);
        const std::u16string_view value = line.substr(colon + 1, close - colon - 1);
        if (is_offset_name(name)) {
            if (const std::optional<int32_t> offset = leading_integer(value)) out.offset_ms = *offset;
        } else if (!name.empty() && is_digit(name[0]) && out.lines.size() < room) {
            if (const std::optional<int32_t> time = tag_time_ms(name, value))
                out.lines.push_back({*time, WideText::from_utf16(text)});
        }
        from = close;
    }
}

}  // namespace

bool is_utf8_text(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t n = utf8_sequence_bytes(static_cast<unsigned char>(bytes[i]));
        if (n == 0) return false;
        if (i + n > bytes.size()) return true;
        for (size_t k = 1; k < n; ++k)
            if (!is_continuation(static_cast<unsigned char>(bytes[i + k]))) return false;
        i += n;
    }
    return true;
}

std::u16string lyric_utf8_to_utf16(std::string_view bytes) {
    // Never more units than bytes: written in place, then cut to size.
    std::u16string out(bytes.size(), u'\0');
    size_t used = 0;
    for (size_t i = 0; i < bytes.size();) {
        const Utf8Character c = character_at(bytes, i);
        if (c.bytes == 0) {
            out[used++] = u'?';
            ++i;
        } else if (c.code >= 0x10000) {
            out[used++] = static_cast<char16_t>(0xD800 + ((c.code - 0x10000) >> 10));
            out[used++] = static_cast<char16_t>(0xDC00 + ((c.code - 0x10000) & 0x3FF));
            i += c.bytes;
        } else {
            out[used++] = static_cast<char16_t>(c.code);
            i += c.bytes;
        }
    }
    out.resize(used);
    return out;
}

std::string lyric_utf8_to_gbk(std::string_view bytes) { return platform::utf16_to_gb18030(lyric_utf8_to_utf16(bytes)); }

LrcText read_lrc(std::string_view bytes, size_t room) {
    LrcText out;
    std::u16string text = is_utf8_text(bytes) ? lyric_utf8_to_utf16(bytes) : platform::gb18030_to_utf16(bytes);
    std::erase(text, u'\r');
    const std::u16string_view all = text;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(u'\n', start);
        if (end == all.npos) end = all.size();
        read_file_line(all.substr(start, end - start), out, room);
        start = end + 1;
    }
    return out;
}

void sort_lyric_lines(std::vector<LyricLine>& lines) {
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LyricLine& a, const LyricLine& b) { return a.time_ms < b.time_ms; });
}
