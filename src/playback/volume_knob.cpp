#include "playback/volume_knob.h"

#include <algorithm>

int32_t volume_position_clamped(int32_t position) { return std::clamp(position, 0, volume_position_max); }

int32_t volume_level(int32_t position) { return volume_position_max - position; }

float volume_knob_y(const VolumeTravel& travel, int32_t position) {
    if (position == volume_position_max) return static_cast<float>(travel.span - travel.knob_top);
    if (position == 0) return static_cast<float>(travel.knob_top);
    return static_cast<float>(position * travel.span) / volume_position_max;
}

float volume_knob_fraction(const VolumeTravel& travel, int32_t position) {
    return static_cast<float>(static_cast<double>(position) / volume_position_max * travel.span);
}

VolumeDragPlan plan_volume_drag(const VolumeTravel& travel, int32_t t, int32_t position) {
    if (t > travel.knob_bottom) {
        if (position == volume_position_max) return {};
        return {true, volume_position_max, static_cast<float>(travel.knob_bottom)};
    }
    if (t >= travel.knob_top) {
        if (travel.span <= 0) return {};
        const auto reached = static_cast<int32_t>(static_cast<double>(t) / travel.span * volume_position_max);
        return {true, reached, volume_knob_fraction(travel, reached)};
    }
    if (position == 0) return {};
    return {true, 0, static_cast<float>(travel.knob_top)};
}

int32_t volume_after_icon_click(int32_t position, int32_t remembered_position) {
    return position == volume_position_max ? volume_position_clamped(remembered_position) : volume_position_max;
}

int32_t volume_icon_index(int32_t level) {
    if (level > 49) return 2;
    return level >= 1 ? 1 : 0;
}
