#include "framework/image.h"
#include "framework/image_handle.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

std::string png_of(int w, int h, uint32_t straight_argb) {
    Image s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.set_straight_pixel(x, y, straight_argb);
    return image_to_bytes(&s);
}

TEST(Image, DecodeKeepsNaturalSizeAndPixels) {
    Image s(16, 16);
    s.set_pixel(3, 3, 0xFF00FF00);
    const std::string png = image_to_bytes(&s);
    ImagePtr image = decode_image(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 16);
    EXPECT_EQ(image->pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(image->pixel(4, 4), 0u);
}

TEST(Image, DecodeRedrawsAtTheGivenSize) {
    ImagePtr image = decode_image(png_of(16, 16, 0xFF3366CC), 32, 32);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 32);
    EXPECT_EQ(image->height(), 32);
    EXPECT_EQ(image->straight_pixel(16, 16), 0xFF3366CCu);
    EXPECT_EQ(image->straight_pixel(0, 0), 0xFF3366CCu);  // no transparent fringe
}

TEST(Image, UndecodableBytesWithAndWithoutSizes) {
    EXPECT_FALSE(decode_image(""));
    EXPECT_FALSE(decode_image("not a picture"));
    ImagePtr blank = decode_image("", 58, 58);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->width(), 58);
    EXPECT_EQ(blank->pixel(29, 29), 0u);
    EXPECT_FALSE(decode_image("", 58, std::nullopt));
    EXPECT_FALSE(decode_image(png_of(4, 4, 0xFFFFFFFF), 0, 10));
    EXPECT_FALSE(decode_image("", 100000, 100000));
}

TEST(Image, BitmapFromBytesAndPngSignature) {
    EXPECT_FALSE(bitmap_from_bytes(""));
    const std::string png = png_of(3, 2, 0xFF010203);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    ImagePtr image = bitmap_from_bytes(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 3);
    EXPECT_TRUE(image_to_bytes(nullptr).empty());
}

TEST(Image, RescaleBlursAndKeepsTheSize) {
    Image s(400, 300);
    s.clear(0xFF000000);
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x) s.set_pixel(x, y, 0xFFFFFFFF);
    const std::string blurred = rescale_image(image_to_bytes(&s), 2);
    ImagePtr out = bitmap_from_bytes(blurred);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width(), 400);
    EXPECT_EQ(out->height(), 300);
    const int edge = static_cast<int>(out->pixel(200, 150) & 255);
    EXPECT_GT(edge, 20);
    EXPECT_LT(edge, 235);
    const std::string tiny = png_of(5, 5, 0xFF808080);
    ImagePtr same = bitmap_from_bytes(rescale_image(tiny, 3));  // shrinks to nothing
    ASSERT_TRUE(same);
    EXPECT_EQ(same->straight_pixel(2, 2), 0xFF808080u);
    EXPECT_TRUE(rescale_image("junk", 2).empty());
    EXPECT_FALSE(rescale_image(tiny, 0).empty());
}

TEST(Image, AverageColourSamplesOnePixel) {
    std::string bytes = png_of(9, 7, 0x80102030);
    const ARGB colour = average_colour(bytes);
    EXPECT_EQ(colour >> 24, 0x80u);
    EXPECT_NEAR(static_cast<int>(colour >> 16 & 255), 0x10, 1);
    std::string junk = "nothing";
    EXPECT_EQ(average_colour(junk), 0u);

    const auto file = std::filesystem::temp_directory_path() / ("average_colour_test_" + std::to_string(getpid()) + ".png");
    const std::string on_disk = png_of(4, 4, 0xFF00FF00);
    std::ofstream(file, std::ios::binary) << on_disk;
    std::string replaced = "old";
    EXPECT_EQ(average_colour(replaced, file.string()), 0xFF00FF00u);
    EXPECT_EQ(replaced, on_disk);
    std::filesystem::remove(file);
}

}  // namespace

namespace {

TEST(ImageHandle, DisposeTwiceFreesOnce) {
    BitmapHandle bitmap;
    EXPECT_FALSE(bitmap.dispose());
    EXPECT_TRUE(bitmap.create(3, 2));
    EXPECT_EQ(bitmap.width(), 3);
    EXPECT_TRUE(bitmap.dispose());
    EXPECT_FALSE(bitmap.dispose());
    EXPECT_FALSE(bitmap.create(0, 5));
}

TEST(ImageHandle, LoadDrawAndReadBack) {
    Image source(8, 8);
    source.clear(0xFF112233);
    ImageHandle image;
    EXPECT_TRUE(image.load_from_stream(image_to_bytes(&source)));
    EXPECT_FALSE(ImageHandle().load_from_stream("junk"));
    BitmapHandle target;
    target.create(4, 4);
    GraphicsHandle g;
    EXPECT_FALSE(g.clear(0));
    EXPECT_TRUE(g.from_image(target));
    EXPECT_TRUE(g.set_interpolation_mode(5));
    EXPECT_FALSE(g.set_interpolation_mode(99));
    EXPECT_TRUE(g.draw_image_rect_rect(image, 0, 0, 4, 4));
    EXPECT_TRUE(g.delete_native());
    EXPECT_FALSE(g.delete_native());
    EXPECT_EQ(target.get_pixel(2, 2), 0xFF112233u);
    auto copy = target.clone();
    EXPECT_NE(copy->native(), target.native());
    EXPECT_EQ(copy->native()->pixel(1, 1), target.native()->pixel(1, 1));
}

TEST(Image, AverageColourIsTheCentrePixel) {
    Image s(9, 7);
    s.clear(0xFF000000);
    s.set_pixel(4, 3, 0xFFFFFFFF);
    std::string bytes = image_to_bytes(&s);
    EXPECT_EQ(average_colour(bytes), 0xFFFFFFFFu);
    EXPECT_EQ(centre_colour(*decode_image(bytes)), 0xFFFFFFFFu);  // the decoded picture gives the same
}

}  // namespace
