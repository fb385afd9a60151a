// The sound-effects window "音效、调音台" (global `effects_window`): three
// switches (master, effects, equaliser), ten effect sliders, fifteen band
// sliders, the DSP-REVERB and reset buttons, and the channel meter
// `effects_level_meter`. Every change applies to the playing channel at once
// and is saved in EQ.ini. UI thread only.
#pragma once

#include <array>
#include <cstdint>

#include "framework/skin_window.h"
#include "widgets/marquee_label.h"
#include "widgets/shape_widget.h"
#include "widgets/skin_button.h"
#include "widgets/slide_switch.h"
#include "widgets/value_slider.h"

struct EffectsWindow {
    SkinWindow window;
    std::array<ShapeWidget, 8> separators;
    SlideSwitch master_switch;
    SlideSwitch effects_switch;
    SlideSwitch bands_switch;
    // 1-based; entry 0 unused.
    std::array<ValueSlider, 11> effect_sliders;
    std::array<MarqueeLabel, 11> effect_labels;
    std::array<MarqueeLabel, 11> effect_value_labels;
    std::array<ValueSlider, 16> band_sliders;
    std::array<MarqueeLabel, 16> band_labels;
    std::array<MarqueeLabel, 16> band_value_labels;
    std::array<MarqueeLabel, 10> captions;
    SkinButton dsp_reverb_button;
    SkinButton reset_effects_button;
    SkinButton reset_bands_button;
};

extern EffectsWindow effects_window;

// Builds and shows the window; nothing while it is open.
void open_effects_window();
// The window's event callback: sliders (ValueChanged), switches and buttons
// (Click). Always 0.
int32_t on_effects_event(int32_t window, Handle widget, NotifyCode code, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                         int32_t a5);
// The DSP-REVERB button's caption for its state; nothing while the window is closed.
void set_dsp_reverb_caption(bool on);
