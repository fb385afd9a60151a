// A font: a resolved family at a pixel size with GDI+ style bits. Made by
// make_font, which gives null when the family does not resolve. Immutable,
// so it may be shared; text drawing with it is UI-thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// GDI+ FontStyle values.
enum FontStyleFlags : int {
    FontRegular = 0,
    FontBold = 1,
    FontItalic = 2,
    FontUnderline = 4,
    FontStrikeout = 8,
};

struct FontImpl;

class Font {
public:
    Font(std::string family, float size_px, int style);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& family() const { return family_; }
    float size_px() const { return size_px_; }
    int style() const { return style_; }
    // Line spacing in pixels (GDI+ Font::GetHeight for a pixel-unit font).
    float height() const;

    const FontImpl& impl() const { return *impl_; }

private:
    std::string family_;
    float size_px_;
    int style_;
    std::unique_ptr<FontImpl> impl_;
};

// The family is looked up through the font registry (exact, aliases,
// private fonts); null when it does not resolve or the size is not positive.
std::shared_ptr<const Font> make_font(std::string_view utf8_family, float size_px, int style);

}  // namespace platform
