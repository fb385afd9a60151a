#include "palette_quantizer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace skin {
namespace {

int channel(uint32_t argb, int c) { return static_cast<int>((argb >> (24 - 8 * c)) & 0xFF); }  // 0 a, 1 r, 2 g, 3 b

struct ColourCount {
    uint32_t argb;
    uint64_t count;
};

struct Box {
    size_t begin = 0, end = 0;  // into the colour list
    std::array<int, 4> range{};
    uint64_t pixels = 0;
};

}  // namespace

std::vector<uint32_t> median_cut_palette(std::span<const uint32_t> pixels, int max_colours) {
    std::unordered_map<uint32_t, uint64_t> histogram;
    for (uint32_t p : pixels) ++histogram[p];
    std::vector<ColourCount> colours;
    colours.reserve(histogram.size());
    for (auto [argb, count] : histogram) colours.push_back({argb, count});
    // Sorted, so the result never depends on hashing.
    std::sort(colours.begin(), colours.end(), [](auto& x, auto& y) { return x.argb < y.argb; });

    auto make_box = [&](size_t begin, size_t end) {
        Box box{begin, end, {}, 0};
        for (size_t i = begin; i < end; ++i) box.pixels += colours[i].count;
        for (int c = 0; c < 4; ++c) {
            int lo = 255, hi = 0;
            for (size_t i = begin; i < end; ++i) {
                lo = std::min(lo, channel(colours[i].argb, c));
                hi = std::max(hi, channel(colours[i].argb, c));
            }
            box.range[c] = std::max(0, hi - lo);
        }
        return box;
    };
    std::vector<Box> boxes{make_box(0, colours.size())};
    while (static_cast<int>(boxes.size()) < max_colours) {
        // Split the box whose widest channel range weighs most by the pixels
        // it covers, so large smooth areas get colours too (ties: the first).
        int best = -1, best_channel = 0;
        double best_weight = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].end - boxes[b].begin < 2) continue;
            for (int c = 0; c < 4; ++c) {
                const double weight = boxes[b].range[c] * std::sqrt(static_cast<double>(boxes[b].pixels));
                if (weight > best_weight) best = static_cast<int>(b), best_weight = weight, best_channel = c;
            }
        }
        if (best < 0) break;
        Box box = boxes[best];
        std::stable_sort(colours.begin() + box.begin, colours.begin() + box.end,
                         [&](const ColourCount& x, const ColourCount& y) {
                             return channel(x.argb, best_channel) < channel(y.argb, best_channel);
                         });
        uint64_t total = 0;
        for (size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
        uint64_t running = 0;
        size_t split = box.begin + 1;
        for (size_t i = box.begin; i + 1 < box.end; ++i) {
            running += colours[i].count;
            split = i + 1;
            if (running * 2 >= total) break;
        }
        boxes[best] = make_box(box.begin, split);
        boxes.push_back(make_box(split, box.end));
    }

    std::vector<std::pair<uint64_t, uint32_t>> entries;
    for (const Box& box : boxes) {
        std::array<uint64_t, 4> sum{};
        uint64_t count = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 4; ++c) sum[c] += static_cast<uint64_t>(channel(colours[i].argb, c)) * colours[i].count;
            count += colours[i].count;
        }
        if (count == 0) continue;
        uint32_t argb = 0;
        for (int c = 0; c < 4; ++c) argb |= static_cast<uint32_t>((sum[c] + count / 2) / count) << (24 - 8 * c);
        entries.push_back({count, argb});
    }
    std::stable_sort(entries.begin(), entries.end(), [](auto& x, auto& y) { return x.first > y.first; });
    std::vector<uint32_t> palette;
    for (auto& e : entries) palette.push_back(e.second);
    return palette;
}

uint8_t PaletteMapper::index_of(uint32_t argb) {
    if (auto found = cache_.find(argb); found != cache_.end()) return found->second;
    int best = 0;
    int64_t best_distance = INT64_MAX;
    for (size_t i = 0; i < palette_.size(); ++i) {
        int64_t distance = 0;
        for (int c = 0; c < 4; ++c) {
            const int64_t d = channel(argb, c) - channel(palette_[i], c);
            distance += d * d * (c == 0 ? 2 : 1);
        }
        if (distance < best_distance) best = static_cast<int>(i), best_distance = distance;
    }
    cache_.emplace(argb, static_cast<uint8_t>(best));
    return static_cast<uint8_t>(best);
}

std::vector<uint8_t> PaletteMapper::map(std::span<const uint32_t> pixels) {
    std::vector<uint8_t> out;
    out.reserve(pixels.size());
    for (uint32_t p : pixels) out.push_back(index_of(p));
    return out;
}

}  // namespace skin
