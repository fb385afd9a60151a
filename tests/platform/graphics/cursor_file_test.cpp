#include "platform/graphics/cursor_file.h"

#include <gtest/gtest.h>

#include "platform/graphics/picture_codec.h"

namespace platform {
namespace {

void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(v & 255);
    b.push_back(v >> 8);
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put_tag(std::vector<uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// A 32-bit DIB of w x h in one colour, its left column transparent.
std::vector<uint8_t> dib32(int w, int h, uint32_t argb) {
    std::vector<uint8_t> b;
    put32(b, 40);
    put32(b, w);
    put32(b, h * 2);
    put16(b, 1);
    put16(b, 32);
    for (int i = 0; i < 6; ++i) put32(b, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put32(b, x == 0 ? 0 : argb);
    const int mask_stride = ((w + 31) / 32) * 4;
    b.insert(b.end(), static_cast<size_t>(mask_stride) * h, 0);
    return b;
}

// A 1-bit DIB: palette black/white, all white, mask hides the top-left pixel.
std::vector<uint8_t> dib1(int w, int h) {
    std::vector<uint8_t> b;
    put32(b, 40);
    put32(b, w);
    put32(b, h * 2);
    put16(b, 1);
    put16(b, 1);
    for (int i = 0; i < 6; ++i) put32(b, 0);
    put32(b, 0x000000);
    put32(b, 0xFFFFFF);
    const int stride = ((w + 31) / 32) * 4;
    for (int y = 0; y < h; ++y) b.insert(b.end(), stride, 0xFF);
    for (int y = 0; y < h; ++y) {  // bottom-up: the last row stored is the top
        std::vector<uint8_t> row(stride, 0);
        if (y == h - 1) row[0] = 0x80;
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

std::vector<uint8_t> icon_file(uint16_t type, const std::vector<std::vector<uint8_t>>& images, int hx, int hy) {
    std::vector<uint8_t> b;
    put16(b, 0);
    put16(b, type);
    put16(b, static_cast<uint16_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (const auto& image : images) {
        b.insert(b.end(), {32, 32, 0, 0});
        put16(b, static_cast<uint16_t>(hx));
        put16(b, static_cast<uint16_t>(hy));
        put32(b, static_cast<uint32_t>(image.size()));
        put32(b, offset);
        offset += static_cast<uint32_t>(image.size());
    }
    for (const auto& image : images) b.insert(b.end(), image.begin(), image.end());
    return b;
}

std::vector<uint8_t> chunk(const char* tag, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> b;
    put_tag(b, tag);
    put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
    return b;
}

std::vector<uint8_t> ani_file(const std::vector<std::vector<uint8_t>>& frames, std::vector<uint32_t> rates,
                              std::vector<uint32_t> sequence) {
    std::vector<uint8_t> header;
    put32(header, 36);
    put32(header, static_cast<uint32_t>(frames.size()));
    put32(header, static_cast<uint32_t>(sequence.empty() ? frames.size() : sequence.size()));
    for (int i = 0; i < 4; ++i) put32(header, 0);
    put32(header, 6);  // default rate
    put32(header, 1);
    std::vector<uint8_t> body;
    put_tag(body, "ACON");
    auto h = chunk("anih", header);
    body.insert(body.end(), h.begin(), h.end());
    if (!rates.empty()) {
        std::vector<uint8_t> r;
        for (uint32_t v : rates) put32(r, v);
        auto c = chunk("rate", r);
        body.insert(body.end(), c.begin(), c.end());
    }
    if (!sequence.empty()) {
        std::vector<uint8_t> s;
        for (uint32_t v : sequence) put32(s, v);
        auto c = chunk("seq ", s);
        body.insert(body.end(), c.begin(), c.end());
    }
    std::vector<uint8_t> list;
    put_tag(list, "fram");
    for (const auto& f : frames) {
        auto c = chunk("icon", f);
        list.insert(list.end(), c.begin(), c.end());
    }
    auto l = chunk("LIST", list);
    body.insert(body.end(), l.begin(), l.end());
    return chunk("RIFF", body);
}

TEST(CursorFile, StaticCursorGivesImageAndHotspot) {
    auto file = icon_file(2, {dib32(8, 6, 0xFF00FF00)}, 3, 2);
    auto cursor = read_cursor_file(file);
    ASSERT_TRUE(cursor);
    ASSERT_EQ(cursor->frames.size(), 1u);
    const CursorImage& c = cursor->frames[0];
    EXPECT_EQ(c.image.width(), 8);
    EXPECT_EQ(c.image.height(), 6);
    EXPECT_EQ(c.hotspot_x, 3);
    EXPECT_EQ(c.hotspot_y, 2);
    EXPECT_EQ(c.image.pixel(0, 0), 0u);
    EXPECT_EQ(c.image.pixel(5, 5), 0xFF00FF00u);
}

TEST(CursorFile, MonochromeCursorUsesTheMask) {
    auto cursor = read_icon_file(icon_file(2, {dib1(8, 4)}, 0, 0));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->image.pixel(0, 0), 0u);
    EXPECT_EQ(cursor->image.pixel(1, 0), 0xFFFFFFFFu);
}

TEST(CursorFile, PngEntryAndLargestImageWin) {
    Surface big(16, 16);
    big.clear(0xFF0000FF);
    auto file = icon_file(1, {dib32(8, 8, 0xFF00FF00), encode_png(big)}, 0, 0);
    auto icon = read_icon_file(file);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->image.width(), 16);
    EXPECT_EQ(icon->image.pixel(4, 4), 0xFF0000FFu);
    // ICO bytes are pictures too.
    auto picture = decode_picture(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 16);
}

TEST(CursorFile, AnimatedCursorGivesFramesRatesAndSequence) {
    auto a = icon_file(2, {dib32(4, 4, 0xFFFF0000)}, 1, 1);
    auto b = icon_file(2, {dib32(4, 4, 0xFF0000FF)}, 1, 1);
    auto cursor = read_cursor_file(ani_file({a, b}, {5, 7, 9}, {0, 1, 0}));
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->frames.size(), 2u);
    EXPECT_EQ(cursor->step_frames, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(cursor->step_jiffies, (std::vector<int>{5, 7, 9}));
    auto plain = read_cursor_file(ani_file({a, b}, {}, {}));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->step_frames, (std::vector<int>{0, 1}));
    EXPECT_EQ(plain->step_jiffies, (std::vector<int>{6, 6}));
}

TEST(CursorFile, BadInputIsRefused) {
    auto good = icon_file(2, {dib32(8, 8, 0xFF00FF00)}, 0, 0);
    for (size_t cut : {size_t{0}, size_t{5}, size_t{20}, good.size() - 1}) {
        std::vector<uint8_t> b(good.begin(), good.begin() + static_cast<long>(cut));
        EXPECT_FALSE(read_cursor_file(b)) << cut;
    }
    auto frame = icon_file(2, {dib32(4, 4, 0xFFFF0000)}, 0, 0);
    EXPECT_FALSE(read_cursor_file(ani_file({frame}, {}, {0, 3})));  // step names a missing frame
    auto ani = ani_file({frame}, {}, {});
    ani.resize(ani.size() - 10);
    EXPECT_FALSE(read_cursor_file(ani));
    // Frames in a list nested inside the frame list are not looked at.
    std::vector<uint8_t> inner;
    put_tag(inner, "fram");
    auto icon = chunk("icon", frame);
    inner.insert(inner.end(), icon.begin(), icon.end());
    std::vector<uint8_t> outer;
    put_tag(outer, "fram");
    auto nested = chunk("LIST", inner);
    outer.insert(outer.end(), nested.begin(), nested.end());
    std::vector<uint8_t> body;
    put_tag(body, "ACON");
    auto list = chunk("LIST", outer);
    body.insert(body.end(), list.begin(), list.end());
    EXPECT_FALSE(read_cursor_file(chunk("RIFF", body)));
    auto huge = dib32(4, 4, 0xFFFF0000);
    huge[4] = 0xFF;  // width 255 ...
    huge[5] = 0xFF;  // ... 65535: beyond a cursor's size
    EXPECT_FALSE(read_icon_file(icon_file(2, {huge}, 0, 0)));
}

}  // namespace
}  // namespace platform
