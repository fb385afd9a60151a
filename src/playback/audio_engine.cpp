#include "playback/audio_engine.h"

#include <algorithm>
#include <filesystem>

#include "library/player_state.h"
#include "platform/code_page.h"

using platform::EffectKind;

namespace {

platform::AudioSystem& shared_audio_system() {
    static platform::AudioSystem system;
    return system;
}

std::string block_text(const std::array<uint8_t, 128>& block, size_t offset, size_t width) {
    std::string text(reinterpret_cast<const char*>(block.data()) + offset, width);
    return text.substr(0, text.find('\0'));
}

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

AudioEngine audio_engine;

AudioEngine::Channel playing_channel() { return static_cast<AudioEngine::Channel>(player_state.channel); }

bool playing_channel_is(platform::Activity activity) {
    return audio_engine.activity(playing_channel()) == static_cast<int32_t>(activity);
}

TrackTags track_tags_from_block(const std::array<uint8_t, 128>& block) {
    return TrackTags{block_text(block, 0, 3),   block_text(block, 3, 30), block_text(block, 33, 30),
                     block_text(block, 63, 30), block_text(block, 93, 4), block_text(block, 97, 30),
                     block_text(block, 127, 1)};
}

AudioEngine::AudioEngine() : system_(&shared_audio_system()) {}

AudioEngine::AudioEngine(platform::AudioSystem& system) : system_(&system) {}

AudioEngine::AudioEngine(const AudioEngine& other) : system_(other.system_) {
    std::lock_guard lock(other.mutex_);
    state_ = other.state_;
}

void AudioEngine::use_manual_clock(bool manual) {
    std::lock_guard lock(mutex_);
    state_.clock = manual ? platform::ClockMode::Manual : platform::ClockMode::RealTime;
}

bool AudioEngine::init(int device, int frequency, int /*flags*/, int /*window*/) {
    std::lock_guard lock(mutex_);
    return system_->init(device, frequency, state_.clock);
}

bool AudioEngine::shutdown() { return system_->shutdown(); }

uint32_t AudioEngine::load_plugin(const std::string& path) {
    return system_->load_plugin(platform::gb18030_to_utf8(path));
}

int AudioEngine::channel_levels(Channel channel, int& left, int& right) {
    return system_->levels(channel, left, right) ? 1 : 0;
}

AudioEngine::Channel AudioEngine::open_stream(const std::string& path, const std::string& bytes, const std::string& url,
                                              int64_t offset) {
    if (path.empty() && bytes.empty() && url.empty()) return 0;
    std::filesystem::path file = platform::gb18030_to_utf8(path);
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(file, error)) return system_->open_file(file, offset);
    if (bytes.empty()) return url.empty() ? 0 : system_->open_url(platform::gb18030_to_utf8(url), offset);
    return system_->open_memory(bytes, offset);
}

platform::SyncHandle AudioEngine::set_sync(Channel channel, int type, int32_t position,
                                           std::function<void(platform::SyncHandle, Channel, int64_t)> procedure,
                                           int64_t user) {
    if (!procedure || (type != sync_position && type != sync_end)) return 0;
    auto kind = type == sync_end ? platform::SyncKind::End : platform::SyncKind::Position;
    return system_->set_sync(
        channel, kind, int64_t{position},
        [procedure = std::move(procedure), user](platform::SyncHandle sync, Channel ch) { procedure(sync, ch, user); });
}

bool AudioEngine::remove_sync(Channel channel, platform::SyncHandle sync) {
    return system_->remove_sync(channel, sync);
}

bool AudioEngine::play(Channel channel, int restart) {
    std::lock_guard lock(mutex_);
    if (channel == 0) {
        state_.base_freq = 0;
        remove_eq_bands(0);
        remove_echo(0);
        remove_effects(0);
        state_.eq_fx.fill(0);
    }
    return system_->play(channel, restart != 0);
}

bool AudioEngine::remove_effects(Channel channel) {
    std::lock_guard lock(mutex_);
    // Back to the stream's own rate: switching the effects off restores normal speed.
    slide_speed(channel, 0);
    bool removed = false;
    for (EffectKind kind :
         {EffectKind::Reverb, EffectKind::I3dl2Reverb, EffectKind::Distortion, EffectKind::Flanger, EffectKind::Chorus})
        removed |= system_->remove_effects_of_kind(channel, kind) > 0;
    state_.reverb_fx = state_.i3dl2_fx = state_.distortion_fx = state_.flanger_fx = state_.chorus_fx = 0;
    return removed;
}

bool AudioEngine::remove_echo(Channel channel) {
    std::lock_guard lock(mutex_);
    bool removed = system_->remove_effects_of_kind(channel, EffectKind::Echo) > 0;
    state_.echo_fx = 0;
    return removed;
}

bool AudioEngine::pause(Channel channel) { return system_->pause(channel); }

bool AudioEngine::stop_and_free(Channel channel) {
    bool freed = system_->free(channel);
    system_->stop(channel);  // on the freed handle: fails harmlessly, as it always did
    return freed;
}

int64_t AudioEngine::position_bytes(Channel channel) { return system_->position_bytes(channel); }

float AudioEngine::bitrate_kbps(Channel channel) {
    if (channel == 0) return 0;
    double seconds = length_seconds(channel);
    int64_t size = system_->file_size(channel);
    // An unknown or empty length (or an unknown size) has no average rate.
    if (seconds <= 0 || size < 0) return 0;
    return static_cast<float>(static_cast<double>(size) / (seconds * 125 + 0.5));
}

bool AudioEngine::set_position(Channel channel, int64_t position) {
    return system_->set_position_bytes(channel, position);
}

bool AudioEngine::slide_speed(Channel channel, float factor) {
    std::lock_guard lock(mutex_);
    if (channel == 0) return false;
    return system_->set_playback_rate(channel, factor * static_cast<float>(state_.base_freq));
}

double AudioEngine::length_seconds(Channel channel) {
    return system_->bytes_to_seconds(channel, system_->length_bytes(channel));
}

int64_t AudioEngine::length_bytes(Channel channel) { return system_->length_bytes(channel); }

float AudioEngine::volume_attribute(Channel channel) {
    if (channel == 0) return 0;
    return system_->volume(channel).value_or(0.f);
}

bool AudioEngine::read_id3v1(Channel channel, TrackTags& tags) {
    auto block = system_->id3v1(channel);
    if (!block) return false;
    tags = track_tags_from_block(*block);
    return true;
}

TrackTags AudioEngine::read_tags(Channel channel) {
    TrackTags tags;
    if (!read_id3v1(channel, tags) || blank(tags.title)) {
        // The container's own tags stand in for the tag-formatting library.
        auto found = system_->tags(channel);
        auto text = [&](const char* key) {
            auto it = found.find(key);
            return it == found.end() ? std::string() : platform::utf8_to_gb18030(it->second);
        };
        if (!text("title").empty() || !text("artist").empty()) {
            tags.artist = text("artist");
            tags.title = text("title");
            tags.album = text("album");
        }
    }
    if (tags.title.empty() || tags.title == "no title") tags.title = platform::utf8_to_gb18030("无标题");
    if (tags.artist.empty()) tags.artist = platform::utf8_to_gb18030("未知艺术家");
    return tags;
}

int32_t AudioEngine::activity(Channel channel) { return static_cast<int32_t>(system_->activity(channel)); }

float AudioEngine::frequency_attribute(Channel channel) {
    if (channel == 0) return 0;
    return system_->playback_rate(channel).value_or(0.f);
}

AudioEngine::ReverbRecord AudioEngine::reverb_parameters(Channel channel) {
    std::lock_guard lock(mutex_);
    if (channel == 0) return ReverbRecord{0, 0, 0, 0};
    auto params = system_->effect_params(state_.reverb_fx);
    if (!params || !std::holds_alternative<ReverbRecord>(*params)) return ReverbRecord{0, 0, 0, 0};
    return std::get<ReverbRecord>(*params);
}

void AudioEngine::apply_effect_chain(Channel channel) {
    std::lock_guard lock(mutex_);
    if (channel == 0) return;
    add_reverb(channel);
    remember_frequency(channel);
    add_echo(channel);
    add_chorus(channel);
    add_flanger(channel);
}

AudioEngine::FxHandle AudioEngine::add_slot(Channel channel, EffectKind kind, int priority, FxHandle& field) {
    std::lock_guard lock(mutex_);
    system_->remove_effects_of_kind(channel, kind);
    field = system_->add_effect(channel, kind, priority);
    if (field) state_.effects_channel = channel;
    return field;
}

AudioEngine::FxHandle AudioEngine::add_reverb(Channel channel) {
    return add_slot(channel, EffectKind::Reverb, 1, state_.reverb_fx);
}

int AudioEngine::remember_frequency(Channel channel) {
    std::lock_guard lock(mutex_);
    state_.base_freq = static_cast<int32_t>(frequency_attribute(channel));
    if (channel) state_.effects_channel = channel;
    return state_.base_freq;
}

void AudioEngine::add_eq_bands(Channel channel) {
    std::lock_guard lock(mutex_);
    system_->remove_effects_of_kind(channel, EffectKind::ParamEq);
    for (int i = 1; i <= eq_slots; ++i) state_.eq_fx[i] = system_->add_effect(channel, EffectKind::ParamEq, 1);
    if (state_.eq_fx[1]) state_.effects_channel = channel;
}

AudioEngine::FxHandle AudioEngine::add_i3dl2_reverb(Channel channel) {
    return add_slot(channel, EffectKind::I3dl2Reverb, 1, state_.i3dl2_fx);
}

AudioEngine::FxHandle AudioEngine::add_distortion(Channel channel) {
    return add_slot(channel, EffectKind::Distortion, 2, state_.distortion_fx);
}

AudioEngine::FxHandle AudioEngine::add_flanger(Channel channel) {
    return add_slot(channel, EffectKind::Flanger, 1, state_.flanger_fx);
}

AudioEngine::FxHandle AudioEngine::add_chorus(Channel channel) {
    return add_slot(channel, EffectKind::Chorus, 1, state_.chorus_fx);
}

AudioEngine::FxHandle AudioEngine::add_echo(Channel channel) {
    return add_slot(channel, EffectKind::Echo, 1, state_.echo_fx);
}

AudioEngine::FxHandle AudioEngine::add_biquad_filter(Channel channel) {
    return add_slot(channel, EffectKind::Biquad, 1, state_.biquad_fx);
}

bool AudioEngine::set_slot(Channel channel, FxHandle State::*field, const platform::EffectParams& record) {
    std::lock_guard lock(mutex_);
    return channel != 0 && system_->set_effect_params(state_.*field, record);
}

bool AudioEngine::set_eq_band(Channel channel, int band, const EqBandRecord& record) {
    std::lock_guard lock(mutex_);
    if (band < 1 || band > eq_slots) return false;
    return channel != 0 && system_->set_effect_params(state_.eq_fx[band], record);
}

void AudioEngine::remove_eq_bands(Channel channel, Channel other) {
    std::lock_guard lock(mutex_);
    if (channel == 0) return;
    system_->remove_effects_of_kind(other ? other : channel, EffectKind::ParamEq);
    state_.eq_fx.fill(0);
}

bool AudioEngine::set_reverb_params(Channel channel, const platform::ReverbParams& record) {
    return set_slot(channel, &State::reverb_fx, record);
}

bool AudioEngine::set_biquad_params(Channel channel, const platform::BiquadParams& record) {
    return set_slot(channel, &State::biquad_fx, record);
}

bool AudioEngine::set_i3dl2_params(Channel channel, const platform::I3dl2ReverbParams& record) {
    return set_slot(channel, &State::i3dl2_fx, record);
}

bool AudioEngine::set_distortion_params(Channel channel, const platform::DistortionParams& record) {
    return set_slot(channel, &State::distortion_fx, record);
}

bool AudioEngine::set_echo_params(Channel channel, const platform::EchoParams& record) {
    return set_slot(channel, &State::echo_fx, record);
}

bool AudioEngine::set_chorus_params(Channel channel, const platform::ChorusParams& record) {
    return set_slot(channel, &State::chorus_fx, record);
}

bool AudioEngine::set_flanger_params(Channel channel, const platform::FlangerParams& record) {
    return set_slot(channel, &State::flanger_fx, record);
}

bool AudioEngine::free_stream(Channel channel) {
    std::lock_guard lock(mutex_);
    // Only the freed channel's own bands and speed base go; the scan's probe
    // streams leave the playing channel's alone.
    if (channel != 0 && channel == state_.effects_channel) {
        state_.base_freq = 0;
        remove_eq_bands(channel);
        state_.effects_channel = 0;
    }
    return system_->free(channel);
}

int AudioEngine::sample_data(Channel channel, float* samples, int count) {
    if (channel == 0) return 0;
    return system_->sample_data(channel, samples, count);
}

int AudioEngine::fft256(Channel channel, float* out) { return system_->spectrum(channel, out, 256); }

float AudioEngine::cpu_usage() { return system_->cpu_usage(); }

bool AudioEngine::set_volume(Channel channel, int level) {
    return system_->set_volume(channel, static_cast<float>(level) / 100.f);
}

bool AudioEngine::set_pan(Channel channel, int value) {
    // Whole numbers would give only left, centre and right; the slider has 31 steps.
    return system_->set_pan(channel, static_cast<float>(value) / 15);
}

float AudioEngine::master_volume() { return system_->master_volume(); }

double AudioEngine::bytes_to_seconds(Channel channel, int64_t bytes) {
    return system_->bytes_to_seconds(channel, bytes);
}

int64_t AudioEngine::seconds_to_bytes(Channel channel, double seconds) {
    return system_->seconds_to_bytes(channel, seconds);
}

void AudioEngine::reserved_operation(int32_t) {}

AudioEngine::FxHandle AudioEngine::eq_fx(int index) const {
    std::lock_guard lock(mutex_);
    return index >= 1 && index <= eq_slots ? state_.eq_fx[index] : 0;
}

#define FIELD_READER(type, name)      \
    type AudioEngine::name() const {  \
        std::lock_guard lock(mutex_); \
        return state_.name;           \
    }
FIELD_READER(AudioEngine::FxHandle, reverb_fx)
FIELD_READER(int32_t, base_freq)
FIELD_READER(AudioEngine::FxHandle, echo_fx)
FIELD_READER(AudioEngine::FxHandle, chorus_fx)
FIELD_READER(AudioEngine::FxHandle, flanger_fx)
FIELD_READER(AudioEngine::FxHandle, distortion_fx)
FIELD_READER(AudioEngine::FxHandle, i3dl2_fx)
FIELD_READER(AudioEngine::FxHandle, biquad_fx)
#undef FIELD_READER
