// The default skin package that the build draws: every entry the program asks
// for is there, decodes, and has the size the program draws it at.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/skin_package.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/graphics/cursor_file.h"
#include "platform/graphics/picture_codec.h"

namespace {

const std::string program_folder = PLAYER_PROGRAM_DIR;

std::vector<std::string> listed_names() {
    std::ifstream file(std::string(PLAYER_SOURCE_DIR) + "/tests/skin/entry_names.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

std::span<const uint8_t> bytes_of(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

bool is_cursor(const std::string& name) { return name.ends_with(".cur") || name.ends_with(".ani"); }

class DefaultSkin : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        package_ = new SkinPackage;
        loaded_ = package_->load_file(program_folder + "/BIN/res/index.skn");
    }
    static void TearDownTestSuite() { delete package_; }
    void SetUp() override { ASSERT_TRUE(loaded_) << "the build writes BIN/res/index.skn"; }

    static std::string payload(const std::string& utf8_name) {
        return package_->entry_data({.name = platform::utf8_to_gb18030(utf8_name)});
    }

    static platform::Surface picture_of(const std::string& utf8_name) {
        auto picture = platform::decode_picture(bytes_of(payload(utf8_name)));
        EXPECT_TRUE(picture.has_value()) << utf8_name;
        return picture ? std::move(*picture) : platform::Surface();
    }

    static inline SkinPackage* package_ = nullptr;
    static inline bool loaded_ = false;
};

TEST_F(DefaultSkin, HoldsExactlyTheListedEntries) {
    const std::vector<std::string> names = listed_names();
    ASSERT_EQ(names.size(), 141u);
    EXPECT_EQ(package_->entry_count(), static_cast<int32_t>(names.size()));
    for (const std::string& name : names) EXPECT_FALSE(payload(name).empty()) << name;
}

TEST_F(DefaultSkin, NamesAreStoredAsGb18030Bytes) {
    // "\win\单选框_正常_选中": the Chinese part is two bytes a character.
    const std::string stored = platform::utf8_to_gb18030("\\win\\单选框_正常_选中");
    ASSERT_EQ(stored.size(), 5u + 3 * 2 + 1 + 2 * 2 + 1 + 2 * 2);
    EXPECT_FALSE(package_->entry_data({.name = stored}).empty());
    EXPECT_TRUE(package_->entry_data({.name = "\\win\\单选框_正常_选中"}).empty());
}

TEST_F(DefaultSkin, EveryPictureDecodes) {
    for (const std::string& name : listed_names()) {
        if (is_cursor(name)) continue;
        const auto picture = platform::decode_picture(bytes_of(payload(name)));
        ASSERT_TRUE(picture.has_value()) << name;
        EXPECT_FALSE(picture->empty()) << name;
    }
}

// The size each picture is drawn at where the program gives one.
TEST_F(DefaultSkin, PicturesHaveTheSizesTheyAreDrawnAt) {
    std::map<std::string, std::pair<int, int>> sizes = {
        {"\\a\\0.png", {98, 250}}, {"\\a\\1.png", {98, 250}}, {"\\a\\01.png", {250, 242}},
        {"\\a\\03.png", {220, 220}}, {"\\a\\cord.png", {16, 129}}, {"\\a\\vg.png", {24, 6}},
        {"\\a\\vd.png", {152, 191}}, {"\\a\\vd_1.png", {152, 191}}, {"\\a\\po1.png", {24, 24}},
        {"\\a\\po2.png", {24, 24}}, {"\\a\\lo.png", {40 * 41 - 1, 30}},
        {"\\b\\00143[87x87x8BPP].png", {87, 87}}, {"\\b\\00144[87x87x8BPP].png", {87, 87}},
        {"\\icons\\loading.jpg", {37, 37}}, {"\\icons\\logo2.png", {200, 150}},
        {"\\list\\cw.png", {16, 16}}, {"\\list\\sc.png", {16, 16}}, {"\\list\\x.png", {16, 16}},
        {"\\list\\xh1.png", {16, 16}}, {"\\list\\xh2.png", {16, 16}}, {"\\list\\m.png", {16, 16}},
        {"\\list\\mn.png", {16, 16}}, {"\\list\\mo.png", {16, 16}}, {"\\list\\s1.png", {16, 16}},
        {"\\list\\1b.png", {18, 23}}, {"\\list\\1t.png", {18, 23}},
        {"\\message\\back.png", {378, 186}}, {"\\message\\close_01.png", {23, 23}},
        {"\\message\\close_02.png", {23, 23}},
        {"\\pay\\abc.png", {40, 40}}, {"\\pay\\b.png", {30, 30}}, {"\\pay\\z.png", {30, 30}},
        {"\\pay\\s1.png", {20, 20}}, {"\\pay\\s2.png", {20, 20}}, {"\\pay\\x1.png", {20, 20}},
        {"\\pay\\x2.png", {20, 20}}, {"\\win\\Voice0.png", {29, 26}}, {"\\win\\Voice1.png", {29, 26}},
        {"\\win\\Voice2.png", {29, 26}}, {"\\win\\time.gif", {1010, 500}},
    };
    for (int mode = 1; mode <= 5; ++mode) {
        sizes["\\b\\xh_" + std::to_string(mode) + ".png"] = {26, 26};
        sizes["\\b\\xh_q" + std::to_string(mode) + ".png"] = {26, 26};
    }
    for (const char* tab : {"m", "m2", "y", "y2", "d", "d2", "s", "s1", "x", "x2"}) sizes[std::string("\\k\\") + tab + ".png"] = {30, 30};
    for (const char* button : {"Back", "Forward", "Play", "Pause"}) {
        sizes[std::string("\\menu\\") + button + "_normal.png"] = {32, 32};
        sizes[std::string("\\menu\\") + button + "_hover.png"] = {32, 32};
    }
    for (const char* icon : {"16", "32", "48", "64"}) sizes[std::string("\\win\\") + icon + ".png"] = {40, 40};
    for (const char* icon : {"Settings", "Help", "lrc", "Lock", "Update", "Exit", "Yes"}) {
        sizes[std::string("\\menu\\") + icon + ".png"] = {16, 16};
    }
    for (const char* icon : {"\\b\\eq.png", "\\b\\j.png", "\\b\\skn.png", "\\list\\w.png", "\\list\\fxh.png", "\\list\\t.png"}) {
        sizes[icon] = {16, 16};
    }
    for (const auto& [name, size] : sizes) {
        const auto picture = platform::decode_picture(bytes_of(payload(name)));
        ASSERT_TRUE(picture.has_value()) << name;
        EXPECT_EQ(picture->width(), size.first) << name;
        EXPECT_EQ(picture->height(), size.second) << name;
    }
}

TEST_F(DefaultSkin, CaptionButtonStatesShareOneSizeAndDiffer) {
    for (const char* kind : {"close", "Setting", "min", "max", "reduction"}) {
        std::vector<std::string> states;
        for (int state = 1; state <= 3; ++state) {
            states.push_back(payload(std::string("\\win\\02\\skin_") + kind + "_00" + std::to_string(state) + ".png"));
        }
        const auto normal = platform::decode_picture(bytes_of(states[0]));
        ASSERT_TRUE(normal.has_value()) << kind;
        EXPECT_GT(normal->width(), 0);
        for (int state = 1; state < 3; ++state) {
            const auto other = platform::decode_picture(bytes_of(states[state]));
            ASSERT_TRUE(other.has_value()) << kind;
            EXPECT_EQ(other->width(), normal->width()) << kind;
            EXPECT_EQ(other->height(), normal->height()) << kind;
            EXPECT_NE(states[state], states[0]) << kind << " state " << state + 1;
        }
    }
}

// How much light a picture gives: the sum of its premultiplied luminance.
double light_of(const platform::Surface& picture) {
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t p = picture.pixel(x, y);
            sum += 0.299 * (p >> 16 & 0xFF) + 0.587 * (p >> 8 & 0xFF) + 0.114 * (p & 0xFF);
        }
    }
    return sum;
}

// On the dark window a hovered button is lighter than at rest, a pressed one
// darker than hovered: every pair differs visibly.
TEST_F(DefaultSkin, HoverIsLighterAndPressedDarker) {
    std::vector<std::pair<std::string, std::string>> darker_lighter = {
        {"\\pay\\s1.png", "\\pay\\s2.png"}, {"\\pay\\x1.png", "\\pay\\x2.png"},
        {"\\a\\po2.png", "\\a\\po1.png"}, {"\\message\\close_01.png", "\\message\\close_02.png"},
        {"\\menu\\Play_normal.png", "\\menu\\Play_hover.png"}, {"\\menu\\Pause_normal.png", "\\menu\\Pause_hover.png"},
    };
    for (int mode = 1; mode <= 5; ++mode) {
        darker_lighter.push_back({"\\b\\xh_" + std::to_string(mode) + ".png", "\\b\\xh_q" + std::to_string(mode) + ".png"});
    }
    for (auto [rest, hover] : {std::pair{"m", "m2"}, {"y", "y2"}, {"d", "d2"}, {"s", "s1"}, {"x", "x2"}}) {
        darker_lighter.push_back({std::string("\\k\\") + rest + ".png", std::string("\\k\\") + hover + ".png"});
    }
    for (const char* kind : {"close", "Setting", "min", "max", "reduction"}) {
        const std::string stem = std::string("\\win\\02\\skin_") + kind;
        darker_lighter.push_back({stem + "_001.png", stem + "_002.png"});
        darker_lighter.push_back({stem + "_003.png", stem + "_002.png"});
        // Pressed goes below rest, so it never passes for a faint hover.
        if (std::string(kind) != "close") darker_lighter.push_back({stem + "_003.png", stem + "_001.png"});
    }
    // Every part with three states follows the same rule: rest and pressed both darker than hover.
    std::vector<std::string> three_state_stems;
    for (const char* orientation : {"横向", "纵向"}) {
        for (const char* part : {"_减少按钮_", "_增加按钮_", "_滚动条体_"}) {
            three_state_stems.push_back(std::string("\\win\\滚动条_") + orientation + part + "%");
        }
    }
    for (const char* kind : {"单选框_", "选择框_"}) {
        for (const char* checked : {"_正常", "_选中"}) three_state_stems.push_back(std::string("\\win\\") + kind + "%" + checked);
    }
    for (const std::string& stem : three_state_stems) {
        auto named = [&](const char* state) {
            std::string name = stem;
            return name.replace(name.find('%'), 1, state);
        };
        darker_lighter.push_back({named("正常"), named("点燃")});
        darker_lighter.push_back({named("按下"), named("点燃")});
    }
    for (const auto& [darker, lighter] : darker_lighter) {
        const auto a = platform::decode_picture(bytes_of(payload(darker)));
        const auto b = platform::decode_picture(bytes_of(payload(lighter)));
        ASSERT_TRUE(a && b) << darker << " / " << lighter;
        EXPECT_GT(light_of(*b), light_of(*a) * 1.1) << lighter << " should be lighter than " << darker;
    }
}

// The message-box icons are flat, like the rest of the skin: the shape has one
// colour from its top to its bottom (no gloss, no gradient).
TEST_F(DefaultSkin, MessageIconsAreFlat) {
    for (const char* name : {"\\win\\16.png", "\\win\\32.png", "\\win\\48.png", "\\win\\64.png"}) {
        const platform::Surface icon = picture_of(name);
        ASSERT_EQ(icon.width(), 40) << name;
        EXPECT_EQ(icon.pixel(20, 3) >> 24, 255u) << name;
        EXPECT_EQ(icon.pixel(20, 3), icon.pixel(20, 36)) << name;
    }
}

// A button's two states differ in shade, not in shape.
TEST_F(DefaultSkin, LocateButtonStatesShareOneShape) {
    const platform::Surface rest = picture_of("\\a\\po2.png"), hover = picture_of("\\a\\po1.png");
    ASSERT_EQ(rest.width(), hover.width());
    for (int y = 0; y < rest.height(); ++y)
        for (int x = 0; x < rest.width(); ++x)
            EXPECT_EQ(rest.pixel(x, y) >> 24 > 0, hover.pixel(x, y) >> 24 > 0) << x << "," << y;
}

// Glows fade out inside their pictures: no edge of a lamp's light is cut.
TEST_F(DefaultSkin, LampGlowsFadeBeforeTheEdges) {
    for (const char* name : {"\\a\\vd.png", "\\a\\vd_1.png"}) {
        const platform::Surface lamp = picture_of(name);
        for (int x = 0; x < lamp.width(); ++x) EXPECT_LT(lamp.pixel(x, lamp.height() - 1) >> 24, 8u) << name << " x " << x;
    }
}

// The message card has rounded corners, its dark title band, and a close
// cross that stands out on that band.
TEST_F(DefaultSkin, MessageCardHasBandAndVisibleClose) {
    const platform::Surface back = picture_of("\\message\\back.png");
    EXPECT_EQ(back.pixel(0, 0) >> 24, 0u);
    EXPECT_LT(back.pixel(100, 25) & 0xFF, 0x60u);  // the band is dark
    EXPECT_GT(back.pixel(100, 100) & 0xFF, 0xE0u);  // the card is light
    const platform::Surface close = picture_of("\\message\\close_01.png");
    uint32_t strongest = 0;
    for (int y = 0; y < close.height(); ++y)
        for (int x = 0; x < close.width(); ++x) strongest = std::max(strongest, close.pixel(x, y) >> 24);
    EXPECT_GE(strongest, 229u);
}

TEST_F(DefaultSkin, LargeMenuPicturesUseEightBitPalettes) {
    for (const char* name : {"\\b\\00143[87x87x8BPP].png", "\\b\\00144[87x87x8BPP].png"}) {
        const std::string png = payload(name);
        ASSERT_GT(png.size(), 26u) << name;
        EXPECT_EQ(png[24], 8) << name;   // bit depth
        EXPECT_EQ(png[25], 3) << name;   // colour type: palette
    }
}

TEST_F(DefaultSkin, CursorsLoadWithTheirHotspots) {
    for (const std::string& name : listed_names()) {
        if (!is_cursor(name)) continue;
        const std::string bytes = payload(name);
        const auto cursor = platform::read_cursor_file(bytes_of(bytes));
        ASSERT_TRUE(cursor.has_value()) << name;
        ASSERT_FALSE(cursor->frames.empty()) << name;
        for (const auto& frame : cursor->frames) {
            EXPECT_EQ(frame.image.width(), 32) << name;
            EXPECT_EQ(frame.image.height(), 32) << name;
        }
        if (name.ends_with(".cur")) {
            EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\2\0", 4)) << name;  // a cursor directory
            EXPECT_EQ(cursor->frames.size(), 1u) << name;
        }
    }
    const auto arrow = platform::read_cursor_file(bytes_of(payload("\\cur\\Arrow.cur")));
    EXPECT_EQ(arrow->frames[0].hotspot_x, 4);
    EXPECT_EQ(arrow->frames[0].hotspot_y, 3);
    // The pixel at the tip is part of the arrow.
    EXPECT_GT(arrow->frames[0].image.pixel(4, 3) >> 24, 0u);
    const auto resize = platform::read_cursor_file(bytes_of(payload("\\cur\\SizeWE.cur")));
    EXPECT_EQ(resize->frames[0].hotspot_x, 16);
    EXPECT_EQ(resize->frames[0].hotspot_y, 16);
}

TEST_F(DefaultSkin, BusyCursorIsAnimated) {
    const std::string bytes = payload("\\cur\\AppStarting.ani");
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 4), "ACON");
    const auto cursor = platform::read_cursor_file(bytes_of(bytes));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_GT(cursor->frames.size(), 1u);
    ASSERT_EQ(cursor->step_frames.size(), cursor->frames.size());
    for (size_t i = 0; i < cursor->step_frames.size(); ++i) {
        EXPECT_EQ(cursor->step_frames[i], static_cast<int>(i));
        EXPECT_GT(cursor->step_jiffies[i], 0);
    }
}

TEST_F(DefaultSkin, SplashGifIsAnimated) {
    const std::string gif = payload("\\win\\time.gif");
    int* delays = nullptr;
    int w = 0, h = 0, frames = 0, channels = 0;
    stbi_uc* pixels = stbi_load_gif_from_memory(reinterpret_cast<const stbi_uc*>(gif.data()), static_cast<int>(gif.size()),
                                                &delays, &w, &h, &frames, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 1010);
    EXPECT_EQ(h, 500);
    EXPECT_GT(frames, 1);
    for (int i = 0; i < frames; ++i) EXPECT_GT(delays[i], 0);
    // Later frames repaint only the middle: a corner stays as the first frame drew it,
    // and the middle changes from frame to frame.
    const size_t frame_bytes = static_cast<size_t>(w) * h * 4;
    auto at = [&](int frame, int x, int y) { return pixels + frame * frame_bytes + (static_cast<size_t>(y) * w + x) * 4; };
    EXPECT_EQ(std::memcmp(at(0, 5, 5), at(frames - 1, 5, 5), 4), 0);
    bool middle_changes = false;
    for (int frame = 1; frame < frames && !middle_changes; ++frame) {
        middle_changes = std::memcmp(at(0, 0, 0) + static_cast<size_t>(130) * w * 4,
                                     at(frame, 0, 0) + static_cast<size_t>(130) * w * 4, static_cast<size_t>(w) * 4) != 0;
    }
    EXPECT_TRUE(middle_changes);
    stbi_image_free(pixels);
    stbi_image_free(delays);
}

TEST(DefaultSkinFiles, BackgroundPictureDecodes) {
    const auto bytes = platform::read_file(program_folder + "/BIN/res/Default.do");
    ASSERT_TRUE(bytes.has_value());
    const auto picture = platform::decode_picture(bytes_of(*bytes));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 1010);
    EXPECT_EQ(picture->height(), 630);
}

TEST(DefaultSkinFiles, ProgramIconComesInEverySize) {
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        const auto bytes = platform::read_file(program_folder + "/icons/player_" + std::to_string(side) + ".png");
        ASSERT_TRUE(bytes.has_value()) << side;
        const auto picture = platform::decode_picture(bytes_of(*bytes));
        ASSERT_TRUE(picture.has_value()) << side;
        EXPECT_EQ(picture->width(), side);
        EXPECT_EQ(picture->height(), side);
        // Opaque in the middle, transparent in the corner.
        EXPECT_EQ(picture->pixel(side / 2, side / 2 + side / 4) >> 24, 255u) << side;
        EXPECT_EQ(picture->pixel(0, 0) >> 24, 0u) << side;
    }
    const auto ico = platform::read_file(program_folder + "/player.ico");
    ASSERT_TRUE(ico.has_value());
    const auto best = platform::read_icon_file(bytes_of(*ico));
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->image.width(), 256);
    EXPECT_EQ(static_cast<unsigned char>((*ico)[4]), 7u);  // seven sizes in the directory
}

}  // namespace
