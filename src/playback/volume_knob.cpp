#include "playback/volume_knob.h"

#include <algorithm>

int32_t volume_position_clamped(int32_t position) { return std::clamp(position, 0, volume_position_max); }

int32_t volume_level(int32_t position) { return volume_position_max - position; }

float volume_knob_y(int32_t position) {
    if (position == volume_position_max) return static_cast<float>(volume_span - volume_knob_top);
    if (position == 0) return static_cast<float>(volume_knob_top);
    return static_cast<float>(position * volume_span) / volume_position_max;
}

float volume_knob_fraction(int32_t position) {
    return static_cast<float>(static_cast<double>(position) / volume_position_max * volume_span);
}

VolumeDragPlan plan_volume_drag(int32_t t, int32_t position) {
    if (t > volume_knob_bottom) {
        if (position == volume_position_max) return {};
        return {true, volume_position_max, static_cast<float>(volume_knob_bottom)};
    }
    if (t >= volume_knob_top) {
        const auto reached = static_cast<int32_t>(static_cast<double>(t) / volume_span * volume_position_max);
        return {true, reached, volume_knob_fraction(reached)};
    }
    if (position == 0) return {};
    return {true, 0, static_cast<float>(volume_knob_top)};
}

int32_t volume_after_icon_click(int32_t position, int32_t remembered_position) {
    return position == volume_position_max ? volume_position_clamped(remembered_position) : volume_position_max;
}

int32_t volume_icon_index(int32_t level) {
    if (level > 49) return 2;
    return level >= 1 ? 1 : 0;
}
