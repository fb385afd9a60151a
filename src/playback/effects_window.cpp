#include "playback/effects_window.h"

#include <string>

#include "library/app_info.h"
#include "library/player_state.h"
#include "playback/audio_engine.h"
#include "playback/effects_record.h"
#include "playback/effects_settings.h"
#include "playback/eq_config.h"
#include "playback/level_meter.h"

EffectsWindow effects_window;

namespace {

struct EffectLook {
    const char16_t* label;
    ARGB colour;
};
constexpr std::array<EffectLook, 11> effect_looks{{
    {u"", 0},
    {u"L/R", 0xFFFF0000},
    {u"变速", 0xFF9000FF},
    {u"混响", 0xFF0000FF},
    {u"回音", 0xFF008019},
    {u"合成", 0xFF008019},
    {u"镶边", 0xFF7F0E0B},
    {u"失真", 0xFF78855F},
    {u"DSP", 0xFF0060C0},
    {u"3D", 0xFF0060C0},
    {u"4D", 0xFF0060C0},
}};
constexpr std::array<const char16_t*, 16> band_labels{u"",    u"80",  u"90",  u"100", u"125", u"250", u"300", u"400",
                                                      u"500", u"600", u"800", u"1K",  u"2K",  u"4K",  u"8K",  u"16K"};
constexpr ARGB band_colour = 0xFF0060C0;

struct Caption {
    const char16_t* text;
    Rect rect;
    FontStyleBits style;
};
constexpr std::array<Caption, 10> caption_table{{
    {u"+15", {5, 180, 40, 30}, 33},
    {u"0dB", {5, 260, 40, 30}, 33},
    {u"-15", {5, 340, 40, 30}, 33},
    {u"Hz/k：", {5, 150, 80, 30}, 33},
    {u"位置：", {5, 373, 80, 30}, 33},
    {u"效果增强：", {5, 125, 200, 30}, 33},
    {u"EQ-15段均衡器：", {500, 125, 200, 30}, 33},
    {u"总开关", {5, 40, 80, 30}, 65},
    {u"效果开关", {75, 40, 100, 30}, 65},
    {u"EQ开关", {160, 40, 100, 30}, 65},
}};

void make_label(MarqueeLabel& label, Handle parent, const Rect& rect, const WideText& text, FontStyleBits style,
                std::optional<int32_t> size = std::nullopt) {
    label.create(parent, rect, text, LabelFrame::None, make_font_spec(style, std::nullopt, size, opaque_white), 0);
}

int32_t effect_slider_value(int n) { return n <= 2 ? effect_values[n] : 100 - effect_values[n]; }
int32_t effect_label_value(int n) { return n <= 2 ? 15 - effect_values[n] : effect_values[n]; }

template <size_t N>
int index_of(const std::array<ValueSlider, N>& sliders, Handle widget) {
    for (size_t i = 1; i < N; ++i)
        if (sliders[i].handle() == widget) return static_cast<int>(i);
    return 0;
}

// ---- what the switches and buttons do ----

void meter_on(bool on) { effects_level_meter.run(on ? 0 : 1); }

void enable_effects(bool on) {
    for (int n = 1; n <= effect_count; ++n) {
        effects_window.effect_sliders[n].disabled(!on);
        if (on) apply_effect(n, eq_config.effects[n], false, true);
    }
}

void enable_bands(bool on) {
    for (int b = 1; b <= eq_band_count; ++b) {
        effects_window.band_sliders[b].disabled(!on);
        if (on) apply_eq_band(b, eq_config.bands[b], false);
    }
}

void write_switch(std::string_view key, SlideSwitch& control) { write_eq_switch(key, control.state() != 0); }

void write_all_switches() {
    write_switch(eq_master_key, effects_window.master_switch);
    write_switch(eq_effects_key, effects_window.effects_switch);
    write_switch(eq_bands_key, effects_window.bands_switch);
}

// Every switch first turns the DSP-REVERB echo off.
void forget_dsp_reverb() {
    if (!dsp_reverb_on) return;
    dsp_reverb_on = false;
    set_dsp_reverb_caption(false);
    write_eq_switch(eq_dsp_reverb_key, false);
    apply_dsp_reverb(true);
}

void on_master_switch() {
    auto& w = effects_window;
    forget_dsp_reverb();
    if (w.master_switch.state()) {
        meter_on(true);
        w.effects_switch.state(1);
        w.bands_switch.state(1);
        audio_engine.add_eq_bands(playing_channel());
        audio_engine.apply_effect_chain(playing_channel());
        enable_effects(true);
        enable_bands(true);
    } else {
        w.effects_switch.state(0);
        w.bands_switch.state(0);
        enable_effects(false);
        enable_bands(false);
        audio_engine.remove_eq_bands(playing_channel());
        audio_engine.remove_effects(playing_channel());
        audio_engine.remove_echo(playing_channel());
        meter_on(false);
    }
    write_all_switches();
}

// The effects and the equaliser switch: each also turns the master on, and
// off once the other one is off too.
struct SwitchGroup {
    SlideSwitch& own;
    SlideSwitch& other;
    std::string_view key;
    void (*attach)(AudioEngine::Channel);
    void (*detach)(AudioEngine::Channel);
    void (*enable)(bool);
};

void on_group_switch(const SwitchGroup& group) {
    auto& master = effects_window.master_switch;
    forget_dsp_reverb();
    if (group.own.state()) {
        meter_on(true);
        master.state(1);
        group.attach(playing_channel());
        group.enable(true);
    } else {
        group.enable(false);
        group.detach(playing_channel());
        if (!group.other.state()) {
            meter_on(false);
            master.state(0);
        }
    }
    write_switch(group.key, group.own);
    write_switch(eq_master_key, master);
}

void on_effects_switch() {
    on_group_switch({effects_window.effects_switch, effects_window.bands_switch, eq_effects_key,
                     [](AudioEngine::Channel ch) { audio_engine.apply_effect_chain(ch); },
                     [](AudioEngine::Channel ch) {
                         audio_engine.remove_echo(ch);
                         audio_engine.remove_effects(ch);
                     },
                     enable_effects});
}

void on_bands_switch() {
    on_group_switch({effects_window.bands_switch, effects_window.effects_switch, eq_bands_key,
                     [](AudioEngine::Channel ch) { audio_engine.add_eq_bands(ch); },
                     [](AudioEngine::Channel ch) { audio_engine.remove_eq_bands(ch); }, enable_bands});
}

void on_dsp_reverb_button() {
    auto& w = effects_window;
    if (dsp_reverb_on) {
        write_eq_switch(eq_dsp_reverb_key, false);
        set_dsp_reverb_caption(false);
        apply_dsp_reverb(true);
        dsp_reverb_on = false;
        return;
    }
    set_dsp_reverb_caption(true);
    write_eq_switch(eq_dsp_reverb_key, true);
    w.master_switch.state(1);
    w.effects_switch.state(0);
    w.bands_switch.state(0);
    enable_effects(false);
    enable_bands(false);
    audio_engine.remove_eq_bands(playing_channel());
    audio_engine.remove_effects(playing_channel());
    write_all_switches();
    apply_dsp_reverb(false);
    dsp_reverb_on = true;
    meter_on(true);
}

void on_reset_effects() {
    auto& w = effects_window;
    if (!w.effects_switch.state()) return;
    for (int n = 1; n <= effect_count; ++n) {
        const bool centred = n <= 2;
        w.effect_sliders[n].set_value(centred ? 15 : 100);
        apply_effect(n, centred ? 15 : 0, true, !centred);
    }
}

void on_reset_bands() {
    auto& w = effects_window;
    if (!w.bands_switch.state()) return;
    for (int b = 1; b <= eq_band_count; ++b) {
        w.band_sliders[b].set_value(15);
        apply_eq_band(b, 15, true);
    }
}

// ---- building ----

void build_separators(Handle parent) {
    auto& s = effects_window.separators;
    s[0].create(parent, {5, 30, 990, 10}, pack_argb(180, 255, 255, 255), ShapeStyle::Line, 1);
    const Rect dashed[] = {{5, 110, 990, 5},   {5, 177, 125, 5},   {5, 355, 125, 5},  {5, 266, 125, 5},
                           {500, 177, 480, 5}, {500, 355, 480, 5}, {500, 266, 480, 5}};
    for (size_t i = 0; i < std::size(dashed); ++i)
        s[i + 1].create(parent, dashed[i], pack_argb(80, 255, 255, 255), ShapeStyle::DashedLine, 1, 1);
}

void build_sliders(Handle parent, bool effects_on, bool bands_on) {
    auto& w = effects_window;
    for (int n = 1; n <= effect_count; ++n) {
        w.effect_sliders[n].create(parent, {32 * n + 40, 170, 30, 200},
                                   {.end1 = static_cast<float>(effect_maximum(n)),
                                    .start = static_cast<float>(effect_slider_value(n)),
                                    .accent_colour = effect_looks[n].colour,
                                    .disabled = !effects_on});
        make_label(w.effect_labels[n], parent, {32 * n + 30, 145, 40, 30}, WideText::from_utf16(effect_looks[n].label),
                   64);
        make_label(w.effect_value_labels[n], parent, {32 * n + 30, 370, 40, 30},
                   make_wide_text(std::to_string(effect_label_value(n))), 64);
    }
    for (int b = 1; b <= eq_band_count; ++b) {
        w.band_sliders[b].create(parent, {32 * b + 470, 170, 30, 200},
                                 {.end1 = 30,
                                  .start = static_cast<float>(band_values[b]),
                                  .accent_colour = band_colour,
                                  .disabled = !bands_on});
        make_label(w.band_labels[b], parent, {32 * b + 460, 145, 40, 30}, WideText::from_utf16(band_labels[b]), 64);
        make_label(w.band_value_labels[b], parent, {32 * b + 460, 370, 40, 30},
                   make_wide_text(std::to_string(15 - band_values[b])), 64);
    }
}

void build_buttons(Handle parent) {
    auto& w = effects_window;
    w.dsp_reverb_button.create(parent, {500, 70, 200, 30},
                               WideText::from_utf16(dsp_reverb_on ? dsp_reverb_disable_text : dsp_reverb_enable_text),
                               {.base_colour = pack_argb(70, 192, 96, 0)});
    const SkinButtonLook reset_look{.font = make_font_spec(513, std::nullopt, 15, opaque_white)};
    w.reset_effects_button.create(parent, {80, 120, 100, 30}, WideText::from_utf16(u"（重置效果）"), reset_look);
    w.reset_bands_button.create(parent, {620, 120, 100, 30}, WideText::from_utf16(u"（重置均衡器）"), reset_look);
}

void connect_events() {
    auto& w = effects_window;
    const EventCallback callback = on_effects_event;
    for (Widget* control : {static_cast<Widget*>(&w.master_switch), static_cast<Widget*>(&w.effects_switch),
                            static_cast<Widget*>(&w.bands_switch), static_cast<Widget*>(&w.dsp_reverb_button),
                            static_cast<Widget*>(&w.reset_effects_button), static_cast<Widget*>(&w.reset_bands_button)})
        control->set_event_callback(callback);
    for (int n = 1; n <= effect_count; ++n) w.effect_sliders[n].set_event_callback(callback);
    for (int b = 1; b <= eq_band_count; ++b) w.band_sliders[b].set_event_callback(callback);
}

}  // namespace

void set_dsp_reverb_caption(bool on) {
    SkinButton& button = effects_window.dsp_reverb_button;
    if (button.handle() == 0) return;
    button.set_text(WideText::from_utf16(on ? dsp_reverb_disable_text : dsp_reverb_enable_text));
    button.invalidate();
}

void open_effects_window() {
    auto& w = effects_window;
    if (w.window.hwnd() != 0) return;
    for (int n = 1; n <= effect_count; ++n) effect_values[n] = read_effect_value(n);
    for (int b = 1; b <= eq_band_count; ++b) band_values[b] = read_band_value(b);

    if (!w.window.create({.title = WideText::from_utf16(u"音效、调音台"),
                          .rect = Rect{0, 0, 1000, 400},
                          .style = 43,
                          .background_colour = app_info.background_colour}))
        return;
    const Handle parent = w.window.handle();
    build_separators(parent);
    effects_level_meter.create(parent, {387, 130, 110, 260}, static_cast<int32_t>(LevelMeterMode::Columns), true);
    dsp_reverb_on = eq_switch_on(eq_dsp_reverb_key);
    const bool master_on = eq_switch_on(eq_master_key);
    const bool effects_on = eq_switch_on(eq_effects_key);
    const bool bands_on = eq_switch_on(eq_bands_key);
    w.master_switch.create(parent, {10, 70, 60, 40}, master_on, true, 0xFFD8D800, 0xFFD8D800);
    w.effects_switch.create(parent, {90, 70, 60, 40}, effects_on, true, 0xFF80E000, 0xFF80E000);
    w.bands_switch.create(parent, {180, 70, 60, 40}, bands_on, true, 0xFFC06000, 0xFFC06000);
    build_sliders(parent, effects_on, bands_on);
    for (size_t i = 0; i < caption_table.size(); ++i)
        make_label(w.captions[i], parent, caption_table[i].rect, WideText::from_utf16(caption_table[i].text),
                   caption_table[i].style, 15);
    build_buttons(parent);
    connect_events();
    if (master_on) effects_level_meter.run(0);
    w.window.set_layered(true);
    w.window.visible(true);
    w.window.refresh_all();
}

int32_t on_effects_event(int32_t, Handle widget, NotifyCode code, int32_t a1, int32_t, int32_t, int32_t, int32_t) {
    auto& w = effects_window;
    if (code == NotifyCode::ValueChanged) {
        if (int n = index_of(w.effect_sliders, widget)) apply_effect(n, a1, true, false);
        if (int b = index_of(w.band_sliders, widget)) apply_eq_band(b, a1, true);
        return 0;
    }
    if (code != NotifyCode::Click) return 0;
    if (widget == w.master_switch.handle()) on_master_switch();
    if (widget == w.effects_switch.handle()) on_effects_switch();
    if (widget == w.bands_switch.handle()) on_bands_switch();
    if (widget == w.dsp_reverb_button.handle()) on_dsp_reverb_button();
    if (widget == w.reset_effects_button.handle()) on_reset_effects();
    if (widget == w.reset_bands_button.handle()) on_reset_bands();
    return 0;
}
