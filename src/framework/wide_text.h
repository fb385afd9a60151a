// WideText: the toolkit's mutable UTF-16 text (widget and window texts, font
// families), and the converters between it and the system's ANSI texts, which
// are GB18030 bytes. Byte strings carry UTF-16LE units; a stray odd byte in one
// handed in is half a unit and is dropped.
//
// Two measures: length() counts the units before the first NUL unit; every
// insert, append, delete, left, right and mid operation counts all stored
// units, a stored NUL unit included. Insertion points and range starts count
// the characters before them (0 = at the start); character positions are
// 1-based. Out-of-range positions and counts are clamped, never refused.
//
// A WideText belongs to one holder at a time, on whichever thread holds it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Terminated: the bytes end in one NUL unit. Bare: they do not.
enum class TextForm { Terminated, Bare };

class WideText {
public:
    WideText() = default;

    // Frees the stored bytes.
    void release();
    WideText clone() const;

    void set_ansi(std::string_view ansi);
    void set_bytes(std::string_view utf16_bytes);
    // count + 1 NUL units; a count of -1 or below leaves the text empty.
    void reserve(int32_t count = 256);
    // The window's whole title followed by one NUL unit (see set_window_text_source).
    void set_from_window(int32_t window);
    void clear();

    void insert_ansi(int32_t at, std::string_view ansi);
    void insert_bytes(int32_t at, std::string_view utf16_bytes);
    // False, changing nothing, for code 0.
    bool insert_char(int32_t at, char16_t code);
    void insert_text(int32_t at, const WideText& other);
    void append_ansi(std::string_view ansi);
    void append_bytes(std::string_view utf16_bytes);
    // Code 0 appends a NUL unit.
    void append_char(char16_t code);
    void append_text(const WideText& other);

    void delete_head(int32_t count);
    void delete_tail(int32_t count);
    void delete_at(int32_t position);
    void delete_range(int32_t start, int32_t count);

    // The text up to its first NUL unit.
    std::string to_ansi() const;
    std::string to_bytes(TextForm form = TextForm::Terminated) const;
    std::string left_bytes(int32_t count, TextForm form = TextForm::Terminated) const;
    std::string left_ansi(int32_t count) const;
    WideText left_text(int32_t count) const;
    std::string right_bytes(int32_t count, TextForm form = TextForm::Terminated) const;
    std::string right_ansi(int32_t count) const;
    WideText right_text(int32_t count) const;
    // start is 1-based; 0 or below means 1.
    std::string mid_bytes(int32_t start, int32_t count, TextForm form = TextForm::Terminated) const;
    std::string mid_ansi(int32_t start, int32_t count) const;
    WideText mid_text(int32_t start, int32_t count) const;
    // The unit at a 1-based position (0 or below means 1), 0 past the end.
    char16_t char_code_at(int32_t position = 1) const;

    // Replaces matches of whole units from the 1-based byte position `start`
    // (0 means 1); count 0 replaces all, a negative count none.
    void replace_bytes(std::string_view find, std::string_view replacement, int32_t start = 0, int32_t count = 0);
    void replace_ansi(std::string_view find, std::string_view replacement, int32_t start = 0, int32_t count = 0);
    void replace_text(const WideText& find, const WideText& replacement, int32_t start = 0, int32_t count = 0);

    // Takes other's terminated form, so this text then ends in a NUL unit.
    void assign(const WideText& other);
    void copy_to(WideText& other) const;
    // True only when nothing is stored: a lone NUL unit is not empty.
    bool is_empty() const;
    // The stored units against other's terminated form: true after assign(other).
    bool equals(const WideText& other) const;
    int32_t length() const;

    // The text up to its first NUL unit goes to the clipboard (framework/clipboard.h).
    void copy_to_clipboard() const;
    // The clipboard's text followed by one NUL unit; empty when it holds none.
    void paste_from_clipboard();

    // The units before the first NUL unit, for the text engine and the window system.
    std::u16string to_utf16() const;
    static WideText from_utf16(std::u16string_view text);

private:
    void splice(int32_t at, std::u16string_view inserted);

    std::u16string units_;
};

// ANSI (GB18030) text up to its first NUL byte, as UTF-16LE bytes ending in one
// NUL unit unless Bare. A null view is an absent text and gives no bytes.
std::string ansi_to_utf16(std::string_view ansi, TextForm form = TextForm::Terminated);
// UTF-16LE bytes up to their first NUL unit as GB18030, which maps every
// character; an unpaired surrogate becomes '?'.
std::string wide_to_ansi(std::string_view utf16_bytes);
WideText make_wide_text(std::string_view ansi);
WideText wrap_wide_bytes(std::string_view utf16_bytes);

// The title of the window with this handle, or nothing when there is none.
// The window system installs the source; without one every title is empty.
using WindowTextSource = std::function<std::optional<std::u16string>(int32_t window)>;
void set_window_text_source(WindowTextSource source);
