// The process-wide skin package and the shared skin pictures decoded from it
// once at start-up (caption buttons, scroll bars, check boxes, radios), and
// fetching entry payloads from the package. Filled on the UI thread at
// start-up; afterwards only read, from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/image.h"
#include "framework/skin_package.h"

// Every index is 1-based; index 0 stays unused. A picture is null where the
// entry is missing or does not decode.
struct SkinResources {
    SkinPackage package;
    std::array<std::array<ImagePtr, 4>, 8> caption_images;  // [type 1-7][state 1-3]; row 5 stays empty
    std::array<std::array<std::array<ImagePtr, 4>, 4>, 3> scroll_bar_images;  // [orientation][part][state]
    std::array<std::array<ImagePtr, 3>, 4> check_box_images;  // [state 1-3][1 unchecked, 2 checked]
    std::array<std::array<ImagePtr, 3>, 4> radio_images;      // like the check boxes
};

extern SkinResources skin_resources;

// The payload of the first entry named exactly `name` (GB18030 bytes, case
// matters); with no name, of the entry chosen by the first non-zero
// selector among index, value1, value2; else empty bytes.
std::string fetch_skin_resource(std::string_view name, std::optional<int32_t> index = std::nullopt,
                                std::optional<int32_t> value1 = std::nullopt,
                                std::optional<int32_t> value2 = std::nullopt);

// The 48 shared pictures in load order: entry name (GB18030) and the slot
// it fills.
struct SharedImageSlot {
    std::string name;
    ImagePtr* slot = nullptr;
};
std::vector<SharedImageSlot> shared_image_slots(SkinResources& resources);

// Disposes the shared pictures, loads the package file (a system path text)
// and decodes the 48 pictures.
void load_shared_skin_images(std::string_view package_path);
// Disposes every shared picture (a reload replaces them all).
void dispose_skin_images();
