#include "platform/desktop/icon_file.h"

#include <string>

#include "platform/file_io.h"
#include "platform/graphics/cursor_file.h"
#include "platform/graphics/surface.h"

namespace platform {

namespace {

uint32_t read_le32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

}  // namespace

bool read_icon_entry(std::string_view bytes, int index, IconEntry& entry) {
    constexpr size_t header_bytes = 6, entry_bytes = 16;
    if (index < 0 || bytes.size() < header_bytes) return false;
    size_t count = static_cast<uint8_t>(bytes[4]) | static_cast<uint8_t>(bytes[5]) << 8;
    size_t at = header_bytes + entry_bytes * static_cast<size_t>(index);
    if (static_cast<size_t>(index) >= count || at + entry_bytes > bytes.size()) return false;
    entry.width_byte = static_cast<uint8_t>(bytes[at]);
    entry.height_byte = static_cast<uint8_t>(bytes[at + 1]);
    entry.image_size = read_le32(bytes, at + 8);
    entry.image_offset = read_le32(bytes, at + 12);
    return true;
}

IconPixmap decode_icon_image(std::string_view bytes, const IconEntry& entry) {
    if (entry.image_offset > bytes.size() || entry.image_size > bytes.size() - entry.image_offset) return {};
    // A one-entry icon file around the chosen image lets the picture reader
    // pick exactly that entry, whichever others the file holds.
    std::string single(22, '\0');
    single[2] = 1;  // type: icon
    single[4] = 1;  // one entry
    single[6] = static_cast<char>(entry.width_byte);
    single[7] = static_cast<char>(entry.height_byte);
    for (int i = 0; i < 4; ++i) {
        single[14 + i] = static_cast<char>(entry.image_size >> (8 * i));
        single[18 + i] = static_cast<char>(22u >> (8 * i));
    }
    single.append(bytes.substr(entry.image_offset, entry.image_size));
    auto image = read_icon_file(byte_span(single));
    if (!image || image->image.empty()) return {};
    const Surface& surface = image->image;
    IconPixmap pixmap{surface.width(), surface.height(), {}};
    pixmap.argb.reserve(static_cast<size_t>(surface.width()) * surface.height());
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) pixmap.argb.push_back(surface.straight_pixel(x, y));
    return pixmap;
}

IconPixmap icon_of_side(std::string_view bytes, int side) {
    IconPixmap fallback;
    IconEntry entry;
    for (int index = 0; read_icon_entry(bytes, index, entry); ++index) {
        int width = entry.width_byte == 0 ? 256 : entry.width_byte;
        if (width != side && !fallback.empty()) continue;
        IconPixmap icon = decode_icon_image(bytes, entry);
        if (icon.empty()) continue;
        if (width == side) return icon;
        fallback = std::move(icon);
    }
    return fallback;
}

}  // namespace platform
