// Reduces straight ARGB pictures to at most 256 colours (median cut over the
// distinct colours, alpha included) and maps pixels to the nearest entry.
// Deterministic: the same pixels always give the same palette. One thread.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace skin {

// At most max_colours entries (straight ARGB), sorted by frequency of use.
std::vector<uint32_t> median_cut_palette(std::span<const uint32_t> pixels, int max_colours);

class PaletteMapper {
public:
    explicit PaletteMapper(std::vector<uint32_t> palette) : palette_(std::move(palette)) {}
    uint8_t index_of(uint32_t argb);
    std::vector<uint8_t> map(std::span<const uint32_t> pixels);
    const std::vector<uint32_t>& palette() const { return palette_; }

private:
    std::vector<uint32_t> palette_;
    std::unordered_map<uint32_t, uint8_t> cache_;
};

}  // namespace skin
