// The volume control's arithmetic: where the knob sits for a position, the
// position a drag reaches, what a click on the speaker does and which icon
// shows. Positions run 0 (top, full volume) to 100 (bottom, silent); the
// level reported is 100 - position. Pure. Any thread.
#pragma once

#include <cstdint>

inline constexpr int32_t volume_position_max = 100;

// The knob's travel inside the 40 x 160 control.
struct VolumeTravel {
    int32_t span = 132;         // pixels matching the whole range
    int32_t knob_top = 26;      // smallest knob y
    int32_t knob_bottom = 110;  // largest knob y while dragging
};

// A stored or given position brought into 0..100.
int32_t volume_position_clamped(int32_t position);
int32_t volume_level(int32_t position);
// The knob's y as placed from a position: span - top (106) at 100, top (26)
// at 0, else position * span / 100.
float volume_knob_y(const VolumeTravel& travel, int32_t position);
// position / 100 * span: the knob after a resize or a drag step.
float volume_knob_fraction(const VolumeTravel& travel, int32_t position);

// One pointer move over the knob while it is dragged, t = pointer y minus the
// offset at the press: beyond the bottom, position 100 with the knob at the
// bottom; from the top on, t / span * 100 truncated (reported on every move);
// above the top, position 0 with the knob at the top. An end already reached
// reports nothing.
struct VolumeDragPlan {
    bool changed = false;
    int32_t position = 0;
    float knob_y = 0;
};
VolumeDragPlan plan_volume_drag(const VolumeTravel& travel, int32_t t, int32_t position);

// A click on the speaker: muted (100) comes back to the remembered position,
// anything else mutes.
int32_t volume_after_icon_click(int32_t position, int32_t remembered_position);

// 0 silent, 1 for levels 1..49, 2 above.
int32_t volume_icon_index(int32_t level);
