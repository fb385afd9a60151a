#include "platform/ini_file.h"

#include "platform/code_page.h"
#include "platform/file_io.h"

#include <mutex>

namespace platform {
namespace {

constexpr size_t max_ini_file_bytes = 64u << 20;

std::string_view trim(std::string_view s) {
    // A stray CR is line-end debris, never part of a name or value.
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

// Case-insensitive for ASCII letters only: a trail byte in 'A'..'Z' is never folded.
bool names_equal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && gb18030_matches_at(a, 0, b, true);
}

struct Line {
    size_t begin = 0;     // offset of the line's first byte
    size_t end = 0;       // offset just past its text, before CR/LF
    size_t next = 0;      // offset of the following line
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed
};

// Calls visit(line, parsed) for each line until it returns false.
template <typename Visit>
void for_each_line(std::string_view text, Visit&& visit) {
    size_t pos = 0;
    while (pos < text.size()) {
        Line line{pos, 0, 0};
        size_t lf = text.find('\n', pos);
        line.next = lf == std::string_view::npos ? text.size() : lf + 1;
        line.end = lf == std::string_view::npos ? text.size() : lf;
        if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
        std::string_view body = text.substr(line.begin, line.end - line.begin);
        std::string_view content = trim(body);
        ParsedLine parsed;
        if (!content.empty() && content[0] == '[') {
            size_t close = find_ascii(content, ']', 1);
            parsed.kind = LineKind::Section;
            parsed.name = trim(content.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        } else if (!content.empty() && content[0] != ';') {
            size_t equals = find_ascii(content, '=');
            if (equals != std::string_view::npos) {
                parsed.kind = LineKind::Key;
                parsed.name = trim(content.substr(0, equals));
                parsed.value = trim(content.substr(equals + 1));
            }
        }
        if (!visit(line, parsed)) return;
        pos = line.next;
    }
}

std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::mutex& write_mutex() {
    static std::mutex m;
    return m;
}

}  // namespace

bool ini_name_storable(std::string_view name) {
    if (name.empty() || name != trim(name) || name.front() == ';') return false;
    if (name.find_first_of("\r\n") != std::string_view::npos) return false;  // never trail bytes
    return find_ascii(name, '=') == std::string_view::npos && find_ascii(name, '[') == std::string_view::npos &&
           find_ascii(name, ']') == std::string_view::npos;
}

std::string_view ini_storable_value(std::string_view value) {
    return value.substr(0, value.find_first_of("\r\n"));
}

std::optional<std::string> ini_lookup(std::string_view contents, std::string_view section, std::string_view key) {
    if (section.empty() || key.empty()) return std::nullopt;
    enum { Before, Inside, After } state = Before;
    std::optional<std::string> found;
    for_each_line(contents, [&](const Line&, const ParsedLine& line) {
        if (line.kind == LineKind::Section) {
            if (state == Inside) state = After;
            else if (state == Before && names_equal(line.name, section)) state = Inside;
            return state != After;
        }
        if (state == Inside && line.kind == LineKind::Key && names_equal(line.name, key)) {
            found = std::string(cut_at_char_boundary(unquote(line.value), ini_max_value_bytes));
            return false;
        }
        return true;
    });
    return found;
}

std::string ini_updated(std::string_view contents, std::string_view section, std::string_view key, std::string_view value) {
    if (!ini_name_storable(section) || !ini_name_storable(key)) return std::string(contents);
    std::string entry = std::string(key) + "=" + std::string(ini_storable_value(value));
    enum { Before, Inside, After } state = Before;
    std::optional<Line> header, last_key, match;
    for_each_line(contents, [&](const Line& at, const ParsedLine& line) {
        if (line.kind == LineKind::Section) {
            if (state == Inside) state = After;
            else if (state == Before && names_equal(line.name, section)) {
                state = Inside;
                header = at;
            }
            return state != After;
        }
        if (state == Inside && line.kind == LineKind::Key) {
            last_key = at;
            if (names_equal(line.name, key)) {
                match = at;
                return false;
            }
        }
        return true;
    });

    std::string out(contents);
    if (match) return out.replace(match->begin, match->end - match->begin, entry);
    if (header) {
        const Line& after = last_key ? *last_key : *header;
        bool has_line_break = contents[after.next - 1] == '\n';
        return out.insert(after.next, (has_line_break ? "" : "\r\n") + entry + "\r\n");
    }
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out + "[" + std::string(section) + "]\r\n" + entry + "\r\n";
}

std::optional<std::string> ini_read(const std::filesystem::path& file, std::string_view section, std::string_view key) {
    if (section.empty() || key.empty()) return std::nullopt;
    std::optional<std::string> contents = read_file(file, max_ini_file_bytes);
    if (!contents) return std::nullopt;
    return ini_lookup(*contents, section, key);
}

bool ini_write(const std::filesystem::path& file, std::string_view section, std::string_view key, std::string_view value) {
    if (!ini_name_storable(section) || !ini_name_storable(key)) return false;
    std::lock_guard lock(write_mutex());
    std::error_code error;
    std::optional<std::string> contents;
    if (std::filesystem::exists(file, error)) {
        contents = read_file(file, max_ini_file_bytes);
        if (!contents) return false;  // never replace a file we could not read
    }
    return write_file_atomic(file, ini_updated(contents.value_or(""), section, key, value));
}

}  // namespace platform
