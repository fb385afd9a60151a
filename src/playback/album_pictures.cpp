#include "playback/album_pictures.h"

#include "platform/file_io.h"
#include "platform/graphics/picture_codec.h"
#include "widgets/spinning_cover.h"

namespace {

bool small_enough(std::string_view bytes) {
    const auto size = platform::probe_picture(platform::byte_span(bytes));
    return size && int64_t{size->width} * size->height <= album_picture_max_pixels;
}

}  // namespace

AlbumPictures prepare_album_pictures(std::string_view bytes, BackgroundLook look) {
    AlbumPictures pictures;
    if (bytes.empty()) return pictures;
    ImagePtr source = small_enough(bytes) ? bitmap_from_bytes(bytes) : nullptr;
    pictures.list_cover = scaled_image(source.get(), list_cover_side, list_cover_side);
    if (!source) return pictures;
    // The panel draws its cover into 200 x 150 with the default interpolation.
    pictures.panel.cover = scaled_image(source.get(), panel_cover_w, panel_cover_h, platform::InterpolationMode::Bilinear);
    pictures.panel.disc = scaled_image(source.get(), SpinningCover::disc_size, SpinningCover::disc_size);
    if (!look.wanted) return pictures;
    pictures.background =
        look.softening != 0 ? decode_image(rescale_image(bytes, look.softening)) : std::move(source);
    return pictures;
}
