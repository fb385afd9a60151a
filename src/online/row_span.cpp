#include "online/row_span.h"

#include <algorithm>

namespace {

int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

RowSpan rows_overlapping(const RowLayout& layout, int32_t from, int32_t to) {
    if (layout.count <= 0 || to <= from || layout.extent <= 0) return {};
    const int64_t pitch = std::max(layout.pitch, 1);
    // Row i starts at first_start + (i - 1) * pitch.
    const int64_t first = floor_div(int64_t{from} - layout.first_start - layout.extent, pitch) + 2;
    const int64_t last = -floor_div(int64_t{layout.first_start} - to, pitch);  // ceil((to - first_start) / pitch)
    return {static_cast<int32_t>(std::max<int64_t>(first, 1)),
            static_cast<int32_t>(std::min<int64_t>(last, layout.count))};
}
