#include "platform/graphics/picture_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform {
namespace {

std::vector<uint8_t> fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(PLAYER_SOURCE_DIR) / "tests/platform/graphics/data" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void expect_near_colour(uint32_t got, uint32_t want, int tolerance) {
    for (int shift : {0, 8, 16, 24}) {
        EXPECT_NEAR(static_cast<int>(got >> shift & 255), static_cast<int>(want >> shift & 255), tolerance)
            << std::hex << got << " vs " << want;
    }
}

TEST(PictureCodec, PngRoundTripKeepsStraightAlpha) {
    Surface s(16, 16);
    s.set_straight_pixel(3, 4, 0x80FF8000);
    s.set_straight_pixel(15, 15, 0xFF0000FF);
    const std::vector<uint8_t> png = encode_png(s);
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png[0], 0x89);
    EXPECT_EQ(png[1], 'P');
    auto back = decode_picture(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 16);
    EXPECT_EQ(back->height(), 16);
    expect_near_colour(back->straight_pixel(3, 4), 0x80FF8000, 2);
    EXPECT_EQ(back->pixel(15, 15), 0xFF0000FFu);
    EXPECT_EQ(back->pixel(0, 0), 0u);
}

TEST(PictureCodec, EveryFormatDecodesToArgb) {
    const struct {
        const char* file;
        uint32_t colour;
        int tolerance;
    } cases[] = {
        {"blue.jpg", 0xFF305FBF, 8},
        {"blue24.bmp", 0xFF305FBF, 0},
        {"blue8.bmp", 0xFF2448AA, 0},
        {"blue_then_red.gif", 0xFF246CFF, 2},  // the first frame (palette colour), not red
    };
    for (const auto& c : cases) {
        auto bytes = fixture(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        auto picture = decode_picture(bytes);
        ASSERT_TRUE(picture) << c.file;
        EXPECT_EQ(picture->width(), 12) << c.file;
        EXPECT_EQ(picture->height(), 10) << c.file;
        expect_near_colour(picture->pixel(6, 5), c.colour, c.tolerance);
    }
}

TEST(PictureCodec, DamagedFilesAreRefused) {
    for (const char* file : {"blue.jpg", "blue24.bmp", "blue8.bmp", "blue_then_red.gif"}) {
        auto bytes = fixture(file);
        bytes.resize(bytes.size() / 3);
        EXPECT_FALSE(decode_picture(bytes)) << file;
    }
    Surface s(8, 8);
    auto png = encode_png(s);
    png.resize(40);
    EXPECT_FALSE(decode_picture(png));
    EXPECT_FALSE(decode_picture({}));
    const uint8_t noise[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(decode_picture(noise));
}

std::vector<uint8_t> png_header_claiming(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h}) {
        for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<uint8_t>(v >> shift));
    }
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    b.resize(200, 0);
    return b;
}

TEST(PictureCodec, AbsurdSizesAreRefusedBeforeDecoding) {
    EXPECT_FALSE(decode_picture(png_header_claiming(100000, 100000)));
    EXPECT_FALSE(decode_picture(png_header_claiming(16384, 16384)));  // 256 Mpx
    auto bmp = fixture("blue24.bmp");
    bmp[18] = 0xA0;  // width 100000 (0x186A0)
    bmp[19] = 0x86;
    bmp[20] = 0x01;
    bmp[22] = 0xA0;
    bmp[23] = 0x86;
    bmp[24] = 0x01;
    EXPECT_FALSE(decode_picture(bmp));
    EXPECT_TRUE(picture_size_allowed(8000, 8000));
    EXPECT_FALSE(picture_size_allowed(16385, 1));
    EXPECT_FALSE(picture_size_allowed(0, 5));
}

// The JPEG decoder has no room for more than 256 Huffman codes in a table.
TEST(PictureCodec, JpegHuffmanTablesWithTooManyCodesAreRefused) {
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0x23, 0x00};  // one DHT table, 16 lengths of 17 codes
    for (int i = 0; i < 16; ++i) jpeg.push_back(17);
    jpeg.resize(jpeg.size() + 272, 0);
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    EXPECT_FALSE(probe_picture(jpeg));
    EXPECT_FALSE(decode_picture(jpeg));

    jpeg.insert(jpeg.begin(), 5, 0xFF);  // fill bytes before the start of the image
    EXPECT_FALSE(probe_picture(jpeg));

    for (const char* found_by_fuzzing : {"jpeg_too_many_huffman_codes", "jpeg_fill_bytes_before_start"}) {
        std::ifstream in(std::filesystem::path(PLAYER_SOURCE_DIR) / "fuzz/corpus/picture_codec_fuzz" / found_by_fuzzing,
                         std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(bytes.empty()) << found_by_fuzzing;
        EXPECT_FALSE(decode_picture(bytes)) << found_by_fuzzing;
    }
}

TEST(PictureCodec, EmptySurfaceEncodesToNothing) { EXPECT_TRUE(encode_png(Surface()).empty()); }

}  // namespace
}  // namespace platform
