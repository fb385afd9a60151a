// Whole-file reads and crash-safe writes. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The file's bytes, or nothing when it cannot be read or is larger than max_bytes.
std::optional<std::string> read_file(const std::filesystem::path& file, size_t max_bytes = size_t{1} << 30);

// Writes to a temporary file beside the target and renames it into place, so
// a reader sees the old bytes or the new ones, never a mixture; true only once
// the new bytes and the rename are on the disk. The file keeps its mode; a
// symbolic link is followed and the file it names is replaced. Writers of one
// file take turns on its one temporary file "<name>.tmp", which a crashed
// write leaves for the next write to reuse.
bool write_file_atomic(const std::filesystem::path& file, std::string_view bytes);

// Bytes held in a text, as read_file gives them, the way the picture, cursor,
// icon and font decoders take them.
inline std::span<const uint8_t> byte_span(std::string_view bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace platform
