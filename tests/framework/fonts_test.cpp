#include "framework/fonts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/toolkit_defaults.h"

namespace {

TEST(Fonts, FolderOfStepsOverTrailBackslashes) {
    EXPECT_EQ(folder_of("D:\\skin\\res\\index.skn"), "D:\\skin\\res\\");
    EXPECT_EQ(folder_of("index.skn"), "");
    // "乗" is 81 5C in GBK: its second byte is no separator.
    EXPECT_EQ(folder_of("D:\\a\\\x81\x5C"), "D:\\a\\");
    EXPECT_EQ(folder_of("D:\\\x81\x5C\\b.skn"), "D:\\\x81\x5C\\");
}

TEST(Fonts, KnownFamilyBecomesTheDefaultElseTheCjkDefault) {
    init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(u"DejaVu Sans"));
    EXPECT_EQ(default_family_text().to_utf16(), u"DejaVu Sans");
    EXPECT_EQ(default_font_size(), 13);
    EXPECT_EQ(text_rendering_hint(), 4);
    EXPECT_EQ(default_font_style(), 576);
    for (const char16_t* unknown : {u"No Such Family 7", u""}) {
        init_fonts(std::nullopt, std::nullopt, WideText::from_utf16(unknown));
        EXPECT_EQ(default_family_text().to_utf16(), u"微软雅黑");
    }
    EXPECT_TRUE(font_family_exists(WideText::from_utf16(u"微软雅黑")));
    EXPECT_FALSE(font_family_exists(WideText::from_utf16(u"")));
}

// DejaVu Sans with its family renamed, written to a file: a private font.
std::filesystem::path renamed_font_file(const std::string& to) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string from = "DejaVu Sans";
    std::string wide_from, wide_to;
    for (size_t k = 0; k < from.size(); ++k) {
        wide_from += std::string(1, '\0') + from[k];
        wide_to += std::string(1, '\0') + to[k];
    }
    for (size_t at; (at = bytes.find(from)) != std::string::npos;) bytes.replace(at, from.size(), to);
    for (size_t at; (at = bytes.find(wide_from)) != std::string::npos;) bytes.replace(at, wide_from.size(), wide_to);
    const auto file = std::filesystem::temp_directory_path() / ("fonts_test_" + std::to_string(getpid()) + to.substr(to.size() - 1) + ".ttf");
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

TEST(Fonts, PrivateFontFileSuppliesTheDefaultFamily) {
    const auto file = renamed_font_file("Priv8Font B");
    ASSERT_FALSE(font_family_exists(WideText::from_utf16(u"Priv8Font B")));
    init_fonts(std::nullopt, file.string(), WideText::from_utf16(u"Priv8Font B"));
    EXPECT_EQ(default_family_text().to_utf16(), u"Priv8Font B");
    auto family = create_font_family(u"Priv8Font B");
    ASSERT_TRUE(family);
    EXPECT_EQ(family->scope, platform::FontScope::Private);
    std::filesystem::remove(file);
}

TEST(Fonts, InstalledFamilyWinsOverAPrivateOne) {
    EXPECT_TRUE(add_private_font_file(WideText::from_utf16(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")));
    auto family = create_font_family(u"DejaVu Sans");
    ASSERT_TRUE(family);
    EXPECT_EQ(family->scope, platform::FontScope::Installed);
    EXPECT_FALSE(add_private_font_file(WideText::from_utf16(u"/nonexistent.ttf")));
    EXPECT_FALSE(add_private_memory_font(""));
}

TEST(Fonts, MissingFontFileFallsBackToTheBytes) {
    const auto file = renamed_font_file("Priv8Font C");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(file);
    init_fonts(bytes, "/nonexistent/font.ttf", WideText::from_utf16(u"Priv8Font C"));
    EXPECT_EQ(default_family_text().to_utf16(), u"Priv8Font C");
}

}  // namespace
