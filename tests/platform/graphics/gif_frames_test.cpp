#include "platform/graphics/gif_frames.h"

#include "platform/graphics/gif_writer.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace {

std::span<const uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Three 20 x 10 frames: red, green, blue, with delays 10, 0 and 25.
std::string three_frames() {
    const int delays[] = {10, 0, 25};
    std::vector<GifTestFrame> frames;
    for (int f = 0; f < 3; ++f) frames.push_back({std::vector<uint8_t>(200, static_cast<uint8_t>(f)), delays[f]});
    return write_test_gif(20, 10, {0xFF0000, 0x00FF00, 0x0000FF}, frames);
}

TEST(GifFrames, EveryFrameWithItsDelayInHundredths) {
    const std::string gif = three_frames();
    const auto decoded = platform::decode_gif_frames(bytes_of(gif));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->frames.size(), 3u);
    EXPECT_EQ(decoded->delays_cs, (std::vector<int32_t>{10, 0, 25}));
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (size_t f = 0; f < 3; ++f) {
        EXPECT_EQ(decoded->frames[f].width(), 20);
        EXPECT_EQ(decoded->frames[f].height(), 10);
        EXPECT_EQ(decoded->frames[f].pixel(19, 9), colours[f]) << f;
    }
}

TEST(GifFrames, LayoutReadsTheBlocksWithoutDecoding) {
    const auto layout = platform::read_gif_layout(bytes_of(three_frames()));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 20);
    EXPECT_EQ(layout->height, 10);
    EXPECT_EQ(layout->delays_cs.size(), 3u);
}

TEST(GifFrames, DamagedOrOversizedFilesGiveNothing) {
    const std::string gif = three_frames();
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"empty", ""},
        {"no GIF", "PNG not a gif at all"},
        {"cut in the first frame", gif.substr(0, 800)},
        {"cut in the last frame", gif.substr(0, gif.size() - 20)},
        {"unknown block", gif.substr(0, 13 + 384) + "\x7F"},
        {"huge screen", [&] {
             std::string s = gif;
             s[6] = s[7] = s[8] = s[9] = '\xFF';  // 65535 x 65535
             return s;
         }()},
        {"no frame", gif.substr(0, 13 + 384) + "\x3B"},
    };
    for (const Row& row : rows) EXPECT_FALSE(platform::decode_gif_frames(bytes_of(row.bytes))) << row.name;
}

TEST(GifFrames, ManyFramesBeyondThePixelBoundAreRefused) {
    // 4096 x 4096 passes as one picture, but not 4 such frames and the decoder's copies.
    std::string gif = write_test_gif(1, 1, {0}, {{{0}, 1}, {{0}, 1}, {{0}, 1}, {{0}, 1}});
    gif[6] = gif[8] = '\x00';
    gif[7] = gif[9] = '\x10';
    EXPECT_TRUE(platform::read_gif_layout(bytes_of(gif)));
    EXPECT_FALSE(platform::decode_gif_frames(bytes_of(gif)));
}

}  // namespace
