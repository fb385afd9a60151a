// An album or singer picture from outside (a catalogue's picture, the
// companion's cache) made ready at every size it is shown at, on a worker:
// the UI thread takes the finished pictures and never decodes such a file.
// Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/image.h"

// More pixels than the largest window background needs: such a picture is
// refused from its header, before any pixel is decoded, as if it were none.
inline constexpr int64_t album_picture_max_pixels = int64_t{4096} * 4096;

// The song list's cover and the album panel's cover (its disc is SpinningCover::disc_size square).
inline constexpr int32_t list_cover_side = 58;
inline constexpr int32_t panel_cover_w = 200, panel_cover_h = 150;

// How the main window's background would take the picture.
struct BackgroundLook {
    bool wanted = false;    // [Setting] BkgTOFF is "true"
    int32_t softening = 0;  // [Setting] Gaussian
};

// The album panel's pictures; null ones show the skin's logo and disc.
struct PanelPictures {
    std::shared_ptr<const Image> cover;  // panel_cover_w x panel_cover_h
    std::shared_ptr<const Image> disc;   // SpinningCover::disc_size square
};

struct AlbumPictures {
    // list_cover_side square; null for no bytes (the skin's logo), transparent
    // for bytes that are no picture.
    std::shared_ptr<const Image> list_cover;
    PanelPictures panel;
    // The picture softened as the look asks; null when not wanted or no picture.
    ImagePtr background;
};

// Blocking: decodes the picture file once and scales it to every use.
AlbumPictures prepare_album_pictures(std::string_view bytes, BackgroundLook look);
