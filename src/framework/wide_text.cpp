#include "framework/wide_text.h"

#include "framework/clipboard.h"
#include "platform/code_page.h"

#include <algorithm>
#include <mutex>

namespace {

std::u16string units_from_bytes(std::string_view bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        auto lo = static_cast<unsigned char>(bytes[2 * i]);
        auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(lo | hi << 8);
    }
    return units;
}

std::string bytes_from_units(std::u16string_view units, TextForm form) {
    std::string bytes;
    bytes.reserve(units.size() * 2 + 2);
    for (char16_t u : units) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    if (form == TextForm::Terminated) bytes.append(2, '\0');
    return bytes;
}

constexpr std::u16string_view nul_unit(u"\0", 1);

std::u16string_view up_to_nul(std::u16string_view units) { return units.substr(0, units.find(u'\0')); }

// Byte strings handed in may carry their terminator; exactly one NUL unit goes.
std::u16string units_without_terminator(std::string_view bytes) {
    std::u16string units = units_from_bytes(bytes);
    if (!units.empty() && units.back() == u'\0') units.pop_back();
    return units;
}

std::u16string ansi_units(std::string_view ansi) {
    return platform::gb18030_to_utf16(ansi.substr(0, ansi.find('\0')));
}

size_t clamped(int64_t count, size_t size) {
    return static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(size)));
}

// The three clamped cuts every operation is made of.
std::u16string_view first(std::u16string_view units, int64_t count) { return units.substr(0, clamped(count, units.size())); }

std::u16string_view last(std::u16string_view units, int64_t count) {
    return units.substr(units.size() - clamped(count, units.size()));
}

std::u16string_view from(std::u16string_view units, int64_t position, int64_t count) {
    size_t start = clamped(position - 1, units.size());
    if (count < 0) return {};
    return units.substr(start, clamped(count, units.size() - start));
}

std::u16string joined(std::u16string_view a, std::u16string_view b, std::u16string_view c = {}) {
    std::u16string out;
    out.reserve(a.size() + b.size() + c.size());
    out.append(a).append(b).append(c);
    return out;
}

struct WindowTextSlot {
    std::mutex lock;
    WindowTextSource source;
};

WindowTextSlot& window_text_slot() {
    static WindowTextSlot s;
    return s;
}

std::optional<std::u16string> window_title(int32_t window) {
    WindowTextSource source;
    {
        std::lock_guard guard(window_text_slot().lock);
        source = window_text_slot().source;
    }
    return source ? source(window) : std::nullopt;
}

}  // namespace

std::string ansi_to_utf16(std::string_view ansi, TextForm form) {
    if (ansi.data() == nullptr) return {};
    return bytes_from_units(ansi_units(ansi), form);
}

std::string wide_to_ansi(std::string_view utf16_bytes) {
    return platform::utf16_to_gb18030(up_to_nul(units_from_bytes(utf16_bytes)));
}

WideText make_wide_text(std::string_view ansi) {
    WideText text;
    text.set_ansi(ansi);
    return text;
}

WideText wrap_wide_bytes(std::string_view utf16_bytes) {
    WideText text;
    text.set_bytes(utf16_bytes);
    return text;
}

void set_window_text_source(WindowTextSource source) {
    std::lock_guard guard(window_text_slot().lock);
    window_text_slot().source = std::move(source);
}

void WideText::release() { std::u16string().swap(units_); }

WideText WideText::clone() const { return *this; }

void WideText::set_ansi(std::string_view ansi) { units_ = ansi_units(ansi); }

void WideText::set_bytes(std::string_view utf16_bytes) { units_ = units_from_bytes(utf16_bytes); }

void WideText::reserve(int32_t count) {
    if (count < 0) {
        units_.clear();
        return;
    }
    units_.assign(static_cast<size_t>(count) + 1, u'\0');
}

void WideText::set_from_window(int32_t window) {
    std::u16string title(up_to_nul(window_title(window).value_or(u"")));
    title.push_back(u'\0');
    units_ = std::move(title);
}

void WideText::clear() { units_.clear(); }

void WideText::splice(int32_t at, std::u16string_view inserted) {
    // Built whole before it replaces the units, so `inserted` may view them.
    units_ = joined(first(units_, at), inserted, last(units_, int64_t{0} + units_.size() - at));
}

void WideText::insert_ansi(int32_t at, std::string_view ansi) { splice(at, ansi_units(ansi)); }

void WideText::insert_bytes(int32_t at, std::string_view utf16_bytes) {
    splice(at, units_without_terminator(utf16_bytes));
}

bool WideText::insert_char(int32_t at, char16_t code) {
    if (code == u'\0') return false;
    splice(at, std::u16string_view(&code, 1));
    return true;
}

void WideText::insert_text(int32_t at, const WideText& other) { splice(at, other.units_); }

void WideText::append_ansi(std::string_view ansi) { units_ += ansi_units(ansi); }

void WideText::append_bytes(std::string_view utf16_bytes) { units_ += units_without_terminator(utf16_bytes); }

void WideText::append_char(char16_t code) { units_.push_back(code); }

void WideText::append_text(const WideText& other) { units_ += other.units_; }

void WideText::delete_head(int32_t count) { units_ = std::u16string(last(units_, int64_t{0} + units_.size() - count)); }

void WideText::delete_tail(int32_t count) { units_ = std::u16string(first(units_, int64_t{0} + units_.size() - count)); }

void WideText::delete_at(int32_t position) {
    units_ = joined(first(units_, int64_t{position} - 1), last(units_, int64_t{0} + units_.size() - position));
}

void WideText::delete_range(int32_t start, int32_t count) {
    // A negative count would repeat the characters around start.
    int64_t kept_after = int64_t{0} + units_.size() - start - std::max(count, 0);
    units_ = joined(first(units_, start), last(units_, kept_after));
}

std::string WideText::to_ansi() const { return platform::utf16_to_gb18030(up_to_nul(units_)); }

std::string WideText::to_bytes(TextForm form) const { return bytes_from_units(units_, form); }

std::string WideText::left_bytes(int32_t count, TextForm form) const {
    return bytes_from_units(first(units_, count), form);
}

std::string WideText::left_ansi(int32_t count) const { return wide_to_ansi(left_bytes(count)); }

WideText WideText::left_text(int32_t count) const { return wrap_wide_bytes(left_bytes(count, TextForm::Bare)); }

std::string WideText::right_bytes(int32_t count, TextForm form) const {
    return bytes_from_units(last(units_, count), form);
}

std::string WideText::right_ansi(int32_t count) const { return wide_to_ansi(right_bytes(count)); }

WideText WideText::right_text(int32_t count) const { return wrap_wide_bytes(right_bytes(count, TextForm::Bare)); }

std::string WideText::mid_bytes(int32_t start, int32_t count, TextForm form) const {
    return bytes_from_units(from(units_, std::max(start, 1), count), form);
}

std::string WideText::mid_ansi(int32_t start, int32_t count) const { return wide_to_ansi(mid_bytes(start, count)); }

WideText WideText::mid_text(int32_t start, int32_t count) const {
    return wrap_wide_bytes(mid_bytes(start, count, TextForm::Bare));
}

char16_t WideText::char_code_at(int32_t position) const {
    size_t index = static_cast<size_t>(std::max(position, 1)) - 1;
    return index < units_.size() ? units_[index] : u'\0';
}

void WideText::replace_bytes(std::string_view find, std::string_view replacement, int32_t start, int32_t count) {
    std::u16string needle = units_without_terminator(find);
    std::u16string with = units_without_terminator(replacement);
    int64_t byte_position = std::max(start, 1);
    if (units_.empty() || needle.empty() || count < 0 || byte_position - 1 > 2 * static_cast<int64_t>(units_.size())) return;

    // Matches begin on whole units only: one straddling two units would split
    // characters apart.
    size_t i = static_cast<size_t>(byte_position / 2);
    std::u16string out(units_, 0, i);
    int32_t replaced = 0;
    while (i < units_.size()) {
        if (count != 0 && replaced == count) {
            out.append(units_, i);
            break;
        }
        if (units_.compare(i, needle.size(), needle) == 0) {
            out += with;
            i += needle.size();
            ++replaced;
        } else {
            out.push_back(units_[i++]);
        }
    }
    units_ = std::move(out);
}

void WideText::replace_ansi(std::string_view find, std::string_view replacement, int32_t start, int32_t count) {
    replace_bytes(ansi_to_utf16(find, TextForm::Bare), ansi_to_utf16(replacement, TextForm::Bare), start, count);
}

void WideText::replace_text(const WideText& find, const WideText& replacement, int32_t start, int32_t count) {
    replace_bytes(find.to_bytes(), replacement.to_bytes(), start, count);
}

void WideText::assign(const WideText& other) { units_ = joined(other.units_, nul_unit); }

void WideText::copy_to(WideText& other) const { other.units_ = units_; }

bool WideText::is_empty() const { return units_.empty(); }

bool WideText::equals(const WideText& other) const {
    return units_.size() == other.units_.size() + 1 && units_.back() == u'\0' &&
           units_.compare(0, other.units_.size(), other.units_) == 0;
}

int32_t WideText::length() const { return static_cast<int32_t>(up_to_nul(units_).size()); }

void WideText::copy_to_clipboard() const {
    if (auto backend = clipboard_backend()) backend->set_text(up_to_nul(units_));
}

void WideText::paste_from_clipboard() {
    auto backend = clipboard_backend();
    std::optional<std::u16string> text = backend ? backend->text() : std::nullopt;
    if (!text) {
        units_.clear();
        return;
    }
    units_ = joined(up_to_nul(*text), nul_unit);
}

std::u16string WideText::to_utf16() const { return std::u16string(up_to_nul(units_)); }

WideText WideText::from_utf16(std::u16string_view text) {
    WideText wide;
    wide.units_ = text;
    return wide;
}
