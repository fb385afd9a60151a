#include "playback/album_pictures.h"

#include <gtest/gtest.h>

#include "sparse_png.h"
#include "widgets/control_host.h"
#include "widgets/spinning_cover.h"
#include "pixel_colours.h"

namespace {


struct Sizes {
    int list = 0;        // side of the list cover; 0: none
    bool panel = false;  // panel cover and disc at their sizes
    int background_w = 0;
};

Sizes sizes_of(const AlbumPictures& p) {
    return {p.list_cover ? p.list_cover->width() : 0, p.panel.cover && p.panel.disc,
            p.background ? p.background->width() : 0};
}

TEST(AlbumPictures, EachUseGetsThePictureAtItsOwnSize) {
    struct Case {
        const char* rule;
        std::string bytes;
        BackgroundLook look;
        int list;
        bool panel;
        int background_w;
    };
    const Case cases[] = {
        {"a picture: list, panel and disc", solid_png(300, 120, red), {}, list_cover_side, true, 0},
        {"the background when wanted, at the picture's size", solid_png(300, 120, red), {true, 0}, list_cover_side,
         true, 300},
        {"a softened background keeps the size", solid_png(300, 120, red), {true, 2}, list_cover_side, true, 300},
        {"no bytes: nothing, the skin's pictures show", "", {true, 0}, 0, false, 0},
        {"no picture: a blank list cover only", "not a picture", {true, 0}, list_cover_side, false, 0},
        {"just over the pixel limit: refused from its header", sparse_png(4096, 4097), {true, 0}, list_cover_side,
         false, 0},
        {"8192 pixels square in a few kilobytes: refused", sparse_png(8192, 8192), {true, 0}, list_cover_side, false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const Sizes sizes = sizes_of(prepare_album_pictures(c.bytes, c.look));
        EXPECT_EQ(sizes.list, c.list);
        EXPECT_EQ(sizes.panel, c.panel);
        EXPECT_EQ(sizes.background_w, c.background_w);
    }
}

TEST(AlbumPictures, ThePanelPicturesAreScaledCopiesOfThePicture) {
    const AlbumPictures pictures = prepare_album_pictures(solid_png(640, 480, red), {});
    ASSERT_TRUE(pictures.panel.cover && pictures.panel.disc && pictures.list_cover);
    EXPECT_EQ(pictures.panel.cover->width(), panel_cover_w);
    EXPECT_EQ(pictures.panel.cover->height(), panel_cover_h);
    EXPECT_EQ(pictures.panel.disc->width(), SpinningCover::disc_size);
    EXPECT_EQ(pictures.panel.disc->height(), SpinningCover::disc_size);
    EXPECT_EQ(pictures.list_cover->height(), list_cover_side);
    for (const Image* picture : {pictures.panel.cover.get(), pictures.panel.disc.get(), pictures.list_cover.get()})
        EXPECT_EQ(picture->straight_pixel(picture->width() / 2, picture->height() / 2), red);
}

TEST(AlbumPictures, ASparsePictureWithinTheLimitStillDecodes) {
    const AlbumPictures pictures = prepare_album_pictures(sparse_png(1000, 800), {});
    ASSERT_TRUE(pictures.panel.cover);
    EXPECT_EQ(pictures.panel.cover->straight_pixel(100, 75), 0xFF000000u);
}

}  // namespace
