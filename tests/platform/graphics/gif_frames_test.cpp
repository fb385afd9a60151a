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
    const auto reader = platform::GifFrameReader::open(bytes_of(gif));
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->frame_count(), 3);
    EXPECT_EQ(reader->layout().delays_cs, (std::vector<int32_t>{10, 0, 25}));
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    // In order, skipping one, going back, and once more round as an animation does.
    for (int f : {0, 1, 2, 0, 2, 1, 1, 0, 1, 2, 0}) {
        const platform::Surface* frame = reader->frame(f);
        ASSERT_TRUE(frame) << f;
        EXPECT_EQ(frame->width(), 20);
        EXPECT_EQ(frame->height(), 10);
        EXPECT_EQ(frame->pixel(19, 9), colours[f]) << f;
    }
    EXPECT_FALSE(reader->frame(3));
    EXPECT_FALSE(reader->frame(-1));
}

// Disposal "restore to previous" gives back the picture as it was before
// the frame was drawn: here the first frame, red, went back to the empty
// background, so the third frame, blue on its left half only, shows nothing
// on its right half.
TEST(GifFrames, RestoringDisposalGivesBackThePictureBeforeTheFrame) {
    std::vector<uint8_t> left_half(200, 2);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) left_half[static_cast<size_t>(y * 20 + x)] = 3;
    const std::vector<GifTestFrame> frames = {{std::vector<uint8_t>(200, 0), 10, 2},
                                              {std::vector<uint8_t>(200, 1), 10, 3},
                                              {left_half, 10, 1, 3}};
    const std::string gif = write_test_gif(20, 10, {0xFF0000, 0x00FF00, 0x0000FF, 0}, frames);
    const auto reader = platform::GifFrameReader::open(bytes_of(gif));
    ASSERT_TRUE(reader);
    const platform::Surface* third = reader->frame(2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(third->pixel(19, 9), 0u);
    EXPECT_EQ(reader->frame(1)->pixel(19, 9), 0xFF00FF00u);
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
    for (const Row& row : rows) EXPECT_FALSE(platform::GifFrameReader::open(bytes_of(row.bytes))) << row.name;
}

TEST(GifFrames, OnlyTheWorkingCopiesCountAgainstThePixelBound) {
    // Frames are decoded one at a time: four 4096 x 4096 frames fit, as the
    // decoder's four working copies of one do; a row more does not.
    std::string gif = write_test_gif(1, 1, {0}, {{{0}, 1}, {{0}, 1}, {{0}, 1}, {{0}, 1}});
    gif[6] = gif[8] = '\x00';
    gif[7] = gif[9] = '\x10';
    EXPECT_TRUE(platform::GifFrameReader::open(bytes_of(gif)));
    gif[8] = '\x01';  // 4097 rows
    EXPECT_TRUE(platform::read_gif_layout(bytes_of(gif)));
    EXPECT_FALSE(platform::GifFrameReader::open(bytes_of(gif)));
}

}  // namespace
