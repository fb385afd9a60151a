#include "playback/seek_bar_progress.h"

#include <algorithm>

namespace {

// The seek bar's pixels past its own width that the downloaded part is measured against.
constexpr int32_t buffered_overreach = 11;

std::optional<int32_t> buffered_update(const ProgressSnapshot& now) {
    if (now.local) return std::nullopt;
    const int64_t w = int64_t{now.bar_width} + buffered_overreach;
    if (now.buffered == w || now.file_bytes <= 0 || now.downloaded_bytes < 0) return std::nullopt;
    const int64_t downloaded = std::min(now.downloaded_bytes, now.file_bytes);
    return static_cast<int32_t>(downloaded * w / now.file_bytes);
}

}  // namespace

int32_t progress_per_mille(int64_t position_bytes, int64_t length_bytes) {
    if (length_bytes <= 0 || position_bytes <= 0) return 0;
    return static_cast<int32_t>(std::min<int64_t>(position_bytes * 1000 / length_bytes, 1000));
}

ProgressPlan plan_progress_tick(const ProgressSnapshot& now) {
    ProgressPlan plan;
    plan.buffered = buffered_update(now);
    plan.per_mille = progress_per_mille(now.position_bytes, now.length_bytes);
    if (!now.bar_held && !now.bar_dragged) plan.knob = plan.per_mille;
    plan.play_next = now.stopped;
    return plan;
}

std::optional<int64_t> seek_target_bytes(int64_t length_bytes, int32_t per_mille) {
    if (length_bytes <= 0) return std::nullopt;
    return length_bytes / 1000 * per_mille;
}
