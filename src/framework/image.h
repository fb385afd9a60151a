// Pictures of the toolkit: every picture a window or widget holds is an
// Image, a premultiplied ARGB32 surface made by decode_image and owned by its
// holder (ImagePtr; null means "no picture"). Byte strings carry picture files
// (PNG, JPEG, GIF, BMP, ICO). Decoding refuses absurd sizes. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/value_records.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/surface.h"

using Image = platform::Surface;
using ImagePtr = std::unique_ptr<Image>;

// A new picture of the decoded bytes, redrawn at width x height (bicubic)
// when given. Undecodable bytes give null with no size, and a transparent
// picture of the size when both are given; a size of 0 or below gives null.
ImagePtr decode_image(std::string_view bytes, std::optional<int32_t> width = std::nullopt,
                      std::optional<int32_t> height = std::nullopt);

// The picture as stored in the bytes; null when they are no picture.
ImagePtr bitmap_from_bytes(std::string_view bytes);

// A new width x height picture with `source` drawn over it all (a transparent
// one without a source); null for a size no picture may have.
ImagePtr scaled_image(const Image* source, int32_t width, int32_t height,
                      platform::InterpolationMode mode = platform::InterpolationMode::HighQualityBicubic);

// PNG bytes of the picture, exactly the encoded bytes; empty on failure.
std::string image_to_bytes(const Image* image);

// A blur of strength n (n >= 1): the picture shrunk to 1/(2n) and drawn back
// over itself 2n pixels larger, as PNG. Undecodable bytes give empty bytes;
// a shrink to nothing, or n < 1, gives the picture unchanged, re-encoded.
std::string rescale_image(std::string_view bytes, int32_t n);

// The picture's theme colour: its centre pixel, straight ARGB; 0 for bytes
// that are no picture. With a path, the file's bytes first replace `bytes`.
ARGB average_colour(std::string& bytes, const std::optional<std::string>& path = std::nullopt);
// The same of a picture already decoded, without decoding it again.
ARGB centre_colour(const Image& picture);
