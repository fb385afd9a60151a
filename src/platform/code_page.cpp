#include "platform/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace platform {
namespace {

constexpr char32_t replacement = 0xFFFD;

// ASCII reads the same in every form here; most texts of a song list are
// ASCII (times, paths), and loading or saving one converts every cell.
bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool is_lead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool is_four_byte_second(unsigned char b) { return b >= 0x30 && b <= 0x39; }

// Decodes UTF-16 into code points, mapping unpaired surrogates to `bad`.
template <typename Sink>
void for_each_code_point(std::u16string_view text, char32_t bad, Sink&& sink) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            sink(0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            sink(bad);
        } else {
            sink(u);
        }
    }
}

struct Utf8Sequence {
    char32_t code_point = 0;
    size_t length = 0;  // 0: no valid sequence starts here
};

// The sequence at `i`; overlong forms, surrogates, code points beyond
// U+10FFFF and sequences cut short are not valid.
Utf8Sequence utf8_sequence_at(std::string_view s, size_t i) {
    const unsigned char b = s[i];
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) return {};
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = s[i + k];
        if ((c & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, static_cast<size_t>(extra) + 1};
}

// Decodes UTF-8 into code points; a byte that starts no valid sequence gives U+FFFD.
template <typename Sink>
void decode_utf8(std::string_view s, Sink&& sink) {
    size_t i = 0;
    while (i < s.size()) {
        const Utf8Sequence sequence = utf8_sequence_at(s, i);
        if (sequence.length == 0) {
            sink(replacement);
            ++i;
            continue;
        }
        sink(sequence.code_point);
        i += sequence.length;
    }
}

void append_utf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// One converter per thread and direction: iconv descriptors are not shareable.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; returns the input bytes consumed. Stops at
    // an invalid or incomplete sequence.
    size_t convert(std::string_view in, std::string& out) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return 0;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t src_left = in.size();
        char buffer[4096];
        while (src_left > 0) {
            char* dst = buffer;
            size_t dst_left = sizeof buffer;
            size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
            out.append(buffer, dst - buffer);
            if (r == static_cast<size_t>(-1) && errno != E2BIG) break;
        }
        return in.size() - src_left;
    }

private:
    iconv_t cd_;
};

Converter& from_gb18030() {
    thread_local Converter c("UTF-32LE", "GB18030");
    return c;
}

// From code points in the machine's order: iconv's own form, so it converts
// in one step instead of two.
Converter& to_gb18030() {
    static_assert(sizeof(wchar_t) == sizeof(char32_t));
    thread_local Converter c("GB18030", "WCHAR_T");
    return c;
}

template <typename Sink>
void decode_gb18030(std::string_view bytes, Sink&& sink) {
    std::string utf32;
    size_t pos = 0;
    while (pos < bytes.size()) {
        pos += from_gb18030().convert(bytes.substr(pos), utf32);
        if (pos < bytes.size()) {
            utf32.append("\xFD\xFF\0\0", 4);  // U+FFFD for the byte that would not convert
            ++pos;
        }
    }
    for (size_t i = 0; i + 4 <= utf32.size(); i += 4) {
        auto b = reinterpret_cast<const unsigned char*>(utf32.data() + i);
        sink(static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<char32_t>(b[3]) << 24));
    }
}

// Code points collected by `decode` from a text of `size` units, in GB18030.
template <typename Decode>
std::string encode_gb18030(size_t size, Decode&& decode) {
    thread_local std::u32string buffer;  // kept between calls: its room is reused
    std::u32string& code_points = buffer;
    code_points.resize(size);  // no text has more code points than units
    char32_t* at = code_points.data();
    size_t count = 0;
    decode([at, &count](char32_t cp) { at[count++] = cp; });
    std::string out;
    out.reserve(size * 2);
    to_gb18030().convert({reinterpret_cast<const char*>(at), count * sizeof(char32_t)}, out);
    return out;
}

}  // namespace

std::u16string gb18030_to_utf16(std::string_view bytes) {
    if (is_ascii(bytes)) return std::u16string(bytes.begin(), bytes.end());
    std::u16string out;
    out.reserve(bytes.size());
    decode_gb18030(bytes, [&](char32_t cp) { append_utf16(out, cp); });
    return out;
}

std::string gb18030_to_utf8(std::string_view bytes) {
    if (is_ascii(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    decode_gb18030(bytes, [&](char32_t cp) { append_utf8(out, cp); });
    return out;
}

std::string utf16_to_gb18030(std::u16string_view text) {
    return encode_gb18030(text.size(), [&](auto sink) { for_each_code_point(text, U'?', sink); });
}

std::string utf8_to_gb18030(std::string_view utf8) {
    if (is_ascii(utf8)) return std::string(utf8);
    return encode_gb18030(utf8.size(), [&](auto sink) { decode_utf8(utf8, sink); });
}

size_t gb18030_char_length(std::string_view bytes, size_t pos) {
    if (pos >= bytes.size()) return 0;
    auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (!is_lead(at(pos)) || pos + 1 >= bytes.size()) return 1;
    if (is_four_byte_second(at(pos + 1))) {
        if (pos + 3 < bytes.size() && is_lead(at(pos + 2)) && is_four_byte_second(at(pos + 3))) return 4;
        return 1;
    }
    unsigned char trail = at(pos + 1);
    return (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
}

size_t find_ascii(std::string_view bytes, char c, size_t from) {
    for (size_t i = from; i < bytes.size(); i += gb18030_char_length(bytes, i))
        if (bytes[i] == c) return i;
    return std::string_view::npos;
}

size_t rfind_ascii(std::string_view bytes, char c) {
    size_t found = std::string_view::npos;
    for (size_t i = 0; i < bytes.size(); i += gb18030_char_length(bytes, i))
        if (bytes[i] == c) found = i;
    return found;
}

std::string_view cut_at_char_boundary(std::string_view bytes, size_t max_bytes) {
    size_t end = 0;
    while (end < bytes.size()) {
        size_t next = end + gb18030_char_length(bytes, end);
        if (next > max_bytes) break;
        end = next;
    }
    return bytes.substr(0, end);
}

std::u16string utf8_to_utf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    decode_utf8(s, [&](char32_t cp) { append_utf16(out, cp); });
    return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for_each_code_point(text, replacement, [&](char32_t cp) { append_utf8(out, cp); });
    return out;
}

bool gb18030_matches_at(std::string_view text, size_t at, std::string_view find, bool fold_ascii_case) {
    if (at > text.size() || text.size() - at < find.size()) return false;
    for (size_t i = 0; i < find.size();) {
        const size_t length = gb18030_char_length(find, i);
        if (gb18030_char_length(text, at + i) != length) return false;
        if (length == 1 && fold_ascii_case) {
            if (ascii_lower(text[at + i]) != ascii_lower(find[i])) return false;
        } else if (text.substr(at + i, length) != find.substr(i, length)) {
            return false;
        }
        i += length;
    }
    return true;
}

bool is_valid_utf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = utf8_sequence_at(bytes, i).length;
        if (length == 0) return false;
        i += length;
    }
    return true;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = ascii_lower(c);
    return lowered;
}

std::string ascii_uppered(std::string_view text) {
    std::string uppered(text);
    for (char& c : uppered)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return uppered;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace platform
