#include "platform/audio/audio_system.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/audio/audio_output.h"
#include "platform/audio/network_source.h"
#include "platform/audio/playback_channel.h"
#include "platform/audio/plugin_decoder.h"
#include "platform/audio/sample_clamp.h"

namespace platform {
namespace {

// One counter for every kind of handle, shared by all instances: a handle is
// never reused in a process run.
uint32_t next_handle() {
    static std::atomic<uint32_t> counter{0};
    return ++counter;
}

std::optional<std::array<uint8_t, 128>> read_id3v1_block(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::array<uint8_t, 128> block{};
    bool found = fseeko(file, -128, SEEK_END) == 0 && std::fread(block.data(), 1, 128, file) == 128 &&
                 block[0] == 'T' && block[1] == 'A' && block[2] == 'G';
    std::fclose(file);
    if (!found) return std::nullopt;
    return block;
}

// Filter and reverb tails decay into denormal floats, which x86 processes a
// hundred times slower; the mixer treats them as zero while it runs.
class DenormalsAsZero {
public:
#if defined(__SSE__)
    DenormalsAsZero() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040); }  // flush-to-zero, denormals-are-zero
    ~DenormalsAsZero() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
#else
    DenormalsAsZero() {}
#endif
};

}  // namespace

// Named, not anonymous: State, which the header declares, holds them.
struct ChannelSync {
    SyncHandle handle;
    SyncKind kind;
    int64_t bytes;
    std::function<void(SyncHandle, ChannelHandle)> procedure;
    bool fired = false;
};

struct ChannelStream {
    std::unique_ptr<PlaybackChannel> channel;
    std::optional<std::array<uint8_t, 128>> id3v1;
    std::vector<ChannelSync> syncs;
};

struct AudioSystem::State {
    std::mutex output_mutex;  // serialises init, shutdown and the manual clock; taken before `mutex`
    std::unique_ptr<AudioOutput> output;
    // The sound device by its name ("" the default one); none for the null output.
    std::optional<std::string> device;
    // A real-time output runs while a stream plays and for `park_after` more;
    // the keeper thread parks and resumes it, so no caller (a sync procedure
    // on the output thread included) ever waits for a device to open or close.
    // It makes the output when a stream first plays: a program at rest holds
    // no connection to a sound server.
    std::thread keeper;
    std::condition_variable keeper_wake;  // with `mutex`
    bool keeper_stopping = false;
    bool output_running = false;
    std::chrono::milliseconds park_after{2000};
    std::optional<std::chrono::steady_clock::time_point> last_played;  // none since init

    mutable std::mutex mutex;
    std::map<ChannelHandle, ChannelStream> streams;
    std::map<EffectHandle, ChannelHandle> effect_owner;
    std::vector<std::shared_ptr<DecoderPlugin>> plugins;
    bool initialised = false;
    bool null_output = false;
    int rate = 0;
    int latency_frames = 0;
    // Mixing time over wall time, measured per second.
    std::chrono::steady_clock::time_point cpu_window_start = std::chrono::steady_clock::now();
    std::chrono::nanoseconds cpu_busy{0};
    float cpu_percent = 0;
    // The sync procedure being called outside the lock: removing it or
    // freeing its channel waits until the call returns.
    SyncHandle calling_sync = 0;
    ChannelHandle calling_channel = 0;
    std::thread::id calling_thread;
    std::condition_variable call_returned;
    // Reused by every render (one at a time, on the output's thread), so
    // rendering allocates nothing.
    std::vector<std::pair<std::shared_ptr<DecodeFeed>, int64_t>> render_feeds;
    std::vector<std::pair<SyncHandle, ChannelHandle>> render_due;

    ChannelStream* find(ChannelHandle handle) {
        auto it = streams.find(handle);
        return it == streams.end() ? nullptr : &it->second;
    }
    const ChannelStream* find(ChannelHandle handle) const {
        auto it = streams.find(handle);
        return it == streams.end() ? nullptr : &it->second;
    }
    Effect* find_effect(EffectHandle handle) {
        auto owner = effect_owner.find(handle);
        if (owner == effect_owner.end()) return nullptr;
        ChannelStream* stream = find(owner->second);
        return stream ? stream->channel->effect(handle) : nullptr;
    }

    std::unique_ptr<Decoder> open_decoder(const std::shared_ptr<ByteSource>& source) const {
        if (source->is_local()) {
            for (const auto& plugin : plugins)
                if (auto decoder = plugin->open(*source)) return decoder;
        }
        return open_ffmpeg_decoder(source);
    }

    void render(float* out, int frames, int output_rate) {
        DenormalsAsZero fast_floats;
        auto started = std::chrono::steady_clock::now();
        // Decoding first, outside the lock every query takes.
        auto& feeds = render_feeds;
        {
            std::lock_guard lock(mutex);
            for (auto& [handle, stream] : streams)
                if (stream.channel->state() == PlaybackChannel::State::Playing)
                    feeds.emplace_back(stream.channel->feed(), stream.channel->frames_wanted(frames, output_rate));
            if (!feeds.empty()) last_played = started;
        }
        for (auto& [feed, wanted] : feeds) feed->top_up(wanted);
        feeds.clear();  // a stream freed meanwhile lets its decoder go here
        auto& due = render_due;
        due.clear();
        {
            std::lock_guard lock(mutex);
            // The device hands its buffer over as the last block left it: the
            // first playing stream writes over it, the rest add to that.
            bool written = false;
            for (auto& [handle, stream] : streams) {
                auto& channel = *stream.channel;
                if (!written && channel.state() == PlaybackChannel::State::Playing) {
                    const int n = channel.mix(out, frames, output_rate, PlaybackChannel::Mixing::Replace);
                    std::fill(out + 2 * n, out + 2 * frames, 0.f);
                    written = true;
                } else {
                    channel.mix(out, frames, output_rate);  // a stream that is not playing adds nothing
                }
                for (auto& sync : stream.syncs) {
                    if (sync.fired) continue;
                    bool reached = sync.kind == SyncKind::End
                                       ? channel.state() == PlaybackChannel::State::Ended
                                       : channel.position_frames() * channel.bytes_per_frame() >= sync.bytes;
                    if (reached) {
                        sync.fired = true;
                        due.emplace_back(sync.handle, handle);
                    }
                }
            }
            if (!written) std::fill(out, out + 2 * frames, 0.f);
            auto now = std::chrono::steady_clock::now();
            cpu_busy += now - started;
            if (now - cpu_window_start >= std::chrono::seconds(1)) {
                cpu_percent =
                    100.f * static_cast<float>(cpu_busy.count()) / static_cast<float>((now - cpu_window_start).count());
                cpu_busy = {};
                cpu_window_start = now;
            }
        }
        // Each stream's blocks are finite; only their sum can still overflow (inf - inf).
        clamp_samples(out, 2 * frames, 1.f);
        for (auto [sync, channel] : due) call_sync(sync, channel);
    }

    // Calls a due sync unless it was removed since it came due, an earlier
    // procedure of the same block included.
    void call_sync(SyncHandle sync, ChannelHandle channel) {
        std::function<void(SyncHandle, ChannelHandle)> procedure;
        {
            std::lock_guard lock(mutex);
            ChannelStream* stream = find(channel);
            if (!stream) return;
            auto it = std::find_if(stream->syncs.begin(), stream->syncs.end(),
                                   [&](const ChannelSync& s) { return s.handle == sync; });
            if (it == stream->syncs.end()) return;
            procedure = it->procedure;
            calling_sync = sync;
            calling_channel = channel;
            calling_thread = std::this_thread::get_id();
        }
        procedure(sync, channel);
        procedure = nullptr;  // its captures go before anyone is told the call returned
        {
            std::lock_guard lock(mutex);
            calling_sync = 0;
            calling_channel = 0;
        }
        call_returned.notify_all();
    }

    // Waits while `running` holds for the procedure in progress, unless the
    // caller is that procedure itself.
    template <typename Running>
    void wait_for_sync_call(std::unique_lock<std::mutex>& lock, Running running) {
        call_returned.wait(lock, [&] { return calling_thread == std::this_thread::get_id() || !running(); });
    }

    bool any_playing() const {
        return std::any_of(streams.begin(), streams.end(), [](const auto& entry) {
            return entry.second.channel->state() == PlaybackChannel::State::Playing;
        });
    }

    // After a stream started: a parked output resumes.
    void started_playing() {
        last_played = std::chrono::steady_clock::now();
        if (!output_running) keeper_wake.notify_one();
        else if (output) output->render_soon();
    }

    // The keeper's loop: opens and closes the output outside `mutex`, since
    // closing waits for a render that takes it.
    void keep_output() {
        std::unique_lock lock(mutex);
        while (!keeper_stopping) {
            const auto now = std::chrono::steady_clock::now();
            if (any_playing()) last_played = now;
            const bool wanted = last_played && now - *last_played < park_after;
            if (!output_running && wanted) {
                output_running = true;
                lock.unlock();
                resume_output();
                lock.lock();
            } else if (output_running && !wanted) {
                output_running = false;
                lock.unlock();
                output->set_running(false);
                lock.lock();
            } else if (output_running) {
                keeper_wake.wait_for(lock, park_after - (now - *last_played));
            } else {
                keeper_wake.wait(lock);
            }
        }
        lock.unlock();
        release_sdl_thread_state();
    }

    RenderFrames render_frames() {
        return [this](float* out, int frames, int output_rate) { render(out, frames, output_rate); };
    }

    // The device when it opens, else the null output (SDL2 falls back to no
    // other driver by itself).
    std::unique_ptr<AudioOutput> make_output(NullClock clock) {
        if (device) {
            if (auto opened = open_sdl_output(*device, rate, render_frames())) return opened;
            std::fprintf(stderr, "audio: no sound device could be opened; playing silently\n");
        }
        return make_null_output(rate, clock, render_frames());
    }

    // The old output, if any, closes after the lock is let go.
    std::unique_ptr<AudioOutput> adopt(std::unique_ptr<AudioOutput> made) {
        std::lock_guard lock(mutex);
        null_output = made->is_null();
        rate = made->rate();
        latency_frames = made->latency_frames();
        std::swap(output, made);
        return made;
    }

    // The keeper's only: no other thread changes `output` while it runs. A
    // device that cannot be opened again (unplugged) gives way to the null output.
    void resume_output() {
        if (!output) {
            adopt(make_output(NullClock::RealTime));
            return;
        }
        if (output->set_running(true)) {
            std::lock_guard lock(mutex);
            latency_frames = output->latency_frames();
            return;
        }
        std::fprintf(stderr, "audio: the sound device could not be opened again; playing silently\n");
        adopt(make_null_output(rate, NullClock::RealTime, render_frames()));
    }

    ChannelHandle add(std::unique_ptr<Decoder> decoder, std::shared_ptr<ByteSource> source,
                      std::optional<std::array<uint8_t, 128>> id3v1) {
        if (!decoder) return 0;
        ChannelStream stream{std::make_unique<PlaybackChannel>(std::move(decoder), std::move(source)), id3v1, {}};
        ChannelHandle handle = next_handle();
        std::lock_guard lock(mutex);
        streams.emplace(handle, std::move(stream));
        return handle;
    }
};

AudioSystem::AudioSystem() : state_(std::make_unique<State>()) {}

AudioSystem::~AudioSystem() { shutdown(); }

std::vector<std::string> AudioSystem::output_devices() { return sdl_output_devices(); }

bool AudioSystem::init(int device, int rate, ClockMode clock) {
    std::lock_guard output_lock(state_->output_mutex);
    if (state_->initialised || rate < 8000 || rate > 384000 || device < -1) return false;
    std::optional<std::string> name;
    if (device > 0) {
        auto names = sdl_output_devices();
        if (device > static_cast<int>(names.size())) return false;
        name = names[static_cast<size_t>(device - 1)];
    } else if (device == -1) {
        name = "";
    }
    {
        std::lock_guard lock(state_->mutex);
        state_->initialised = true;
        state_->device = name;
        state_->null_output = !name;
        state_->rate = rate;
        state_->latency_frames = 0;
        state_->last_played.reset();
    }
    if (clock == ClockMode::Manual) {
        state_->adopt(state_->make_output(NullClock::Manual));
        std::lock_guard lock(state_->mutex);
        state_->output_running = true;
    } else {
        state_->keeper_stopping = false;
        state_->keeper = std::thread([state = state_.get()] { state->keep_output(); });
    }
    return true;
}

bool AudioSystem::shutdown() {
    std::lock_guard output_lock(state_->output_mutex);
    std::unique_ptr<AudioOutput> output;
    std::map<ChannelHandle, ChannelStream> streams;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->initialised) return false;
        state_->keeper_stopping = true;
    }
    state_->keeper_wake.notify_all();
    if (state_->keeper.joinable()) state_->keeper.join();
    {
        std::lock_guard lock(state_->mutex);
        state_->initialised = false;
        state_->output_running = false;
        output = std::move(state_->output);
        streams.swap(state_->streams);
        state_->effect_owner.clear();
    }
    output.reset();  // outside the lock: closing waits for a running render
    return true;
}

bool AudioSystem::is_initialised() const {
    std::lock_guard lock(state_->mutex);
    return state_->initialised;
}

bool AudioSystem::has_null_output() const {
    std::lock_guard lock(state_->mutex);
    return state_->null_output;
}

int AudioSystem::output_rate() const {
    std::lock_guard lock(state_->mutex);
    return state_->rate;
}

void AudioSystem::park_output_after(std::chrono::milliseconds idle) {
    std::lock_guard lock(state_->mutex);
    state_->park_after = idle;
    state_->keeper_wake.notify_one();
}

bool AudioSystem::output_running() const {
    std::lock_guard lock(state_->mutex);
    return state_->output_running;
}

void AudioSystem::advance_ms(uint32_t ms) {
    std::lock_guard output_lock(state_->output_mutex);
    // A real-time output belongs to the keeper, which may replace it.
    if (state_->output && !state_->keeper.joinable()) state_->output->advance_ms(ms);
}

uint32_t AudioSystem::load_plugin(const std::filesystem::path& library) {
    auto plugin = load_decoder_plugin(library);
    if (!plugin) return 0;
    std::lock_guard lock(state_->mutex);
    state_->plugins.push_back(std::move(plugin));
    return next_handle();
}

ChannelHandle AudioSystem::open_file(const std::filesystem::path& path, int64_t offset) {
    std::shared_ptr<ByteSource> source = open_file_source(path, offset);
    if (!source) return 0;
    auto decoder = state_->open_decoder(source);
    if (!decoder) return 0;
    auto id3v1 = read_id3v1_block(path);
    return state_->add(std::move(decoder), source, id3v1);
}

ChannelHandle AudioSystem::open_memory(std::string bytes, int64_t offset) {
    std::shared_ptr<ByteSource> source = make_memory_source(std::move(bytes), offset);
    return state_->add(state_->open_decoder(source), source, std::nullopt);
}

ChannelHandle AudioSystem::open_url(const std::string& url, int64_t offset, UrlOptions options) {
    auto deadline = std::chrono::steady_clock::now() + options.connect_timeout + options.read_timeout;
    std::shared_ptr<NetworkSource> source = NetworkSource::start(
        url, offset, NetworkSource::Limits{options.connect_timeout, options.read_timeout, options.kept_bytes});
    if (!source) return 0;
    source->set_deadline(deadline);
    auto decoder = state_->open_decoder(source);
    source->set_deadline(std::nullopt);
    if (source->missed_deadline()) return 0;
    return state_->add(std::move(decoder), source, std::nullopt);
}

ChannelHandle AudioSystem::open_decoder(std::unique_ptr<Decoder> decoder) {
    return state_->add(std::move(decoder), make_memory_source("", 0), std::nullopt);
}

bool AudioSystem::free(ChannelHandle channel) {
    std::optional<ChannelStream> freed;
    {
        std::unique_lock lock(state_->mutex);
        auto it = state_->streams.find(channel);
        if (it == state_->streams.end()) return false;
        for (EffectHandle effect : it->second.channel->effect_handles()) state_->effect_owner.erase(effect);
        freed = std::move(it->second);
        state_->streams.erase(it);
        state_->wait_for_sync_call(lock, [&] { return state_->calling_channel == channel; });
    }
    return true;  // the decoder and any download end here, outside the lock
}

std::optional<double> AudioSystem::probe_duration(const std::filesystem::path& path) const {
    std::shared_ptr<ByteSource> source = open_file_source(path, 0);
    if (!source) return std::nullopt;
    std::unique_ptr<Decoder> decoder;
    {
        std::vector<std::shared_ptr<DecoderPlugin>> plugins;
        {
            std::lock_guard lock(state_->mutex);
            plugins = state_->plugins;
        }
        for (const auto& plugin : plugins)
            if ((decoder = plugin->open(*source))) break;
    }
    if (!decoder) {
        // A header that states the length answers without starting a decoder.
        if (std::optional<double> seconds = ffmpeg_header_duration(source, path)) return seconds;
        if (!source->seek(0)) return std::nullopt;
        decoder = open_ffmpeg_decoder(source);
    }
    if (!decoder || decoder->length_frames() < 0) return std::nullopt;
    return static_cast<double>(decoder->length_frames()) / decoder->rate();
}

bool AudioSystem::play(ChannelHandle channel, bool restart) {
    std::shared_ptr<DecodeFeed> feed;
    {
        std::lock_guard lock(state_->mutex);
        ChannelStream* stream = state_->find(channel);
        if (!stream || !state_->initialised) return false;
        if (!stream->channel->needs_rewind(restart)) {
            stream->channel->start();
            state_->started_playing();
            return true;
        }
        feed = stream->channel->feed();
    }
    bool rewound = feed->seek(0);  // outside the lock: it waits for a read in progress
    std::lock_guard lock(state_->mutex);
    ChannelStream* stream = state_->find(channel);
    if (!stream || !state_->initialised) return false;
    if (rewound)
        stream->channel->moved_to(0);
    else if (stream->channel->position_frames() != 0)
        return false;
    stream->channel->start();
    state_->started_playing();
    return true;
}

bool AudioSystem::pause(ChannelHandle channel) {
    std::lock_guard lock(state_->mutex);
    ChannelStream* stream = state_->find(channel);
    return stream && stream->channel->pause();
}

bool AudioSystem::stop(ChannelHandle channel) {
    std::lock_guard lock(state_->mutex);
    ChannelStream* stream = state_->find(channel);
    if (!stream) return false;
    stream->channel->stop();
    return true;
}

Activity AudioSystem::activity(ChannelHandle channel) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    if (!stream) return Activity::Stopped;
    switch (stream->channel->state()) {
        case PlaybackChannel::State::Playing:
            return stream->channel->stalled() ? Activity::Stalled : Activity::Playing;
        case PlaybackChannel::State::Paused:
            return Activity::Paused;
        default:
            return Activity::Stopped;
    }
}

int64_t AudioSystem::length_bytes(ChannelHandle channel) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    if (!stream || stream->channel->length_frames() < 0) return -1;
    return stream->channel->length_frames() * stream->channel->bytes_per_frame();
}

int64_t AudioSystem::position_bytes(ChannelHandle channel) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    if (!stream) return -1;
    return stream->channel->heard_frames(state_->latency_frames, state_->rate) * stream->channel->bytes_per_frame();
}

bool AudioSystem::set_position_bytes(ChannelHandle channel, int64_t bytes) {
    std::shared_ptr<DecodeFeed> feed;
    int64_t frame = 0;
    {
        std::lock_guard lock(state_->mutex);
        ChannelStream* stream = state_->find(channel);
        if (!stream || bytes < 0) return false;
        frame = bytes / stream->channel->bytes_per_frame();
        if (!stream->channel->can_seek_to(frame)) return false;
        feed = stream->channel->feed();
    }
    if (!feed->seek(frame)) return false;  // outside the lock: it waits for a read in progress
    std::lock_guard lock(state_->mutex);
    ChannelStream* stream = state_->find(channel);
    if (!stream) return false;
    stream->channel->moved_to(frame);
    for (auto& sync : stream->syncs) sync.fired = false;
    return true;
}

double AudioSystem::bytes_to_seconds(ChannelHandle channel, int64_t bytes) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    if (!stream || bytes < 0) return -1;
    return static_cast<double>(bytes) /
           static_cast<double>(stream->channel->bytes_per_frame() * stream->channel->rate());
}

int64_t AudioSystem::seconds_to_bytes(ChannelHandle channel, double seconds) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    if (!stream || !(seconds >= 0)) return -1;
    auto frames = static_cast<int64_t>(seconds * stream->channel->rate());
    return frames * stream->channel->bytes_per_frame();
}

int64_t AudioSystem::file_size(ChannelHandle channel) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    return stream ? stream->channel->source().size() : -1;
}

int64_t AudioSystem::downloaded_bytes(ChannelHandle channel) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    return stream ? stream->channel->source().available() : -1;
}

bool AudioSystem::set_volume(ChannelHandle channel, float volume) {
    std::lock_guard lock(state_->mutex);
    ChannelStream* stream = state_->find(channel);
    if (!stream || !(volume >= 0)) return false;
    stream->channel->set_volume(std::min(volume, 1.f));
    return true;
}

std::optional<float> AudioSystem::volume(ChannelHandle channel) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    if (!stream) return std::nullopt;
    return stream->channel->volume();
}

bool AudioSystem::set_pan(ChannelHandle channel, float pan) {
    std::lock_guard lock(state_->mutex);
    ChannelStream* stream = state_->find(channel);
    if (!stream || std::isnan(pan)) return false;
    stream->channel->set_pan(std::clamp(pan, -1.f, 1.f));
    return true;
}

std::optional<float> AudioSystem::pan(ChannelHandle channel) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    if (!stream) return std::nullopt;
    return stream->channel->pan();
}

bool AudioSystem::set_playback_rate(ChannelHandle channel, float hz) {
    std::lock_guard lock(state_->mutex);
    ChannelStream* stream = state_->find(channel);
    if (!stream) return false;
    // Far outside these bounds the resampler would only skip or repeat samples.
    if (hz != 0 && !(hz >= 100 && hz <= 16.f * static_cast<float>(stream->channel->rate()))) return false;
    stream->channel->set_playback_rate(hz);
    return true;
}

std::optional<float> AudioSystem::playback_rate(ChannelHandle channel) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    if (!stream) return std::nullopt;
    return stream->channel->playback_rate();
}

EffectHandle AudioSystem::add_effect(ChannelHandle channel, EffectKind kind, int priority) {
    auto effect = make_effect(kind);
    if (!effect) return 0;
    std::lock_guard lock(state_->mutex);
    ChannelStream* stream = state_->find(channel);
    if (!stream) return 0;
    EffectHandle handle = next_handle();
    stream->channel->add_effect(handle, priority, std::move(effect));
    state_->effect_owner[handle] = channel;
    return handle;
}

bool AudioSystem::remove_effect(ChannelHandle channel, EffectHandle effect) {
    std::lock_guard lock(state_->mutex);
    auto owner = state_->effect_owner.find(effect);
    if (owner == state_->effect_owner.end() || owner->second != channel) return false;
    ChannelStream* stream = state_->find(channel);
    state_->effect_owner.erase(owner);
    return stream && stream->channel->remove_effect(effect);
}

int AudioSystem::remove_effects_of_kind(ChannelHandle channel, EffectKind kind) {
    std::lock_guard lock(state_->mutex);
    ChannelStream* stream = state_->find(channel);
    if (!stream) return 0;
    int removed = 0;
    for (EffectHandle effect : stream->channel->effect_handles()) {
        if (stream->channel->effect(effect)->kind() != kind) continue;
        stream->channel->remove_effect(effect);
        state_->effect_owner.erase(effect);
        ++removed;
    }
    return removed;
}

bool AudioSystem::set_effect_params(EffectHandle effect, const EffectParams& params) {
    std::lock_guard lock(state_->mutex);
    Effect* found = state_->find_effect(effect);
    return found && found->set_params(params);
}

std::optional<EffectParams> AudioSystem::effect_params(EffectHandle effect) const {
    std::lock_guard lock(state_->mutex);
    Effect* found = state_->find_effect(effect);
    if (!found) return std::nullopt;
    return found->params();
}

int AudioSystem::spectrum(ChannelHandle channel, float* out, int size) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    if (!stream || !out || !stream->channel->spectrum(out, size)) return -1;
    return size / 2 * static_cast<int>(sizeof(float));
}

int AudioSystem::sample_data(ChannelHandle channel, float* out, int count) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    if (!stream || !out || count <= 0) return -1;
    stream->channel->recent_samples(out, count);
    return count * static_cast<int>(sizeof(float));
}

bool AudioSystem::levels(ChannelHandle channel, int& left, int& right) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    if (!stream) {
        left = right = -1;
        return false;
    }
    stream->channel->peak_levels(left, right);
    return true;
}

std::optional<std::array<uint8_t, 128>> AudioSystem::id3v1(ChannelHandle channel) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    return stream ? stream->id3v1 : std::nullopt;
}

std::map<std::string, std::string> AudioSystem::tags(ChannelHandle channel) const {
    std::lock_guard lock(state_->mutex);
    const ChannelStream* stream = state_->find(channel);
    return stream ? stream->channel->tags() : std::map<std::string, std::string>{};
}

SyncHandle AudioSystem::set_sync(ChannelHandle channel, SyncKind kind, int64_t bytes,
                                 std::function<void(SyncHandle, ChannelHandle)> procedure) {
    std::lock_guard lock(state_->mutex);
    ChannelStream* stream = state_->find(channel);
    if (!stream || !procedure) return 0;
    SyncHandle handle = next_handle();
    stream->syncs.push_back(ChannelSync{handle, kind, bytes, std::move(procedure)});
    return handle;
}

bool AudioSystem::remove_sync(ChannelHandle channel, SyncHandle sync) {
    std::unique_lock lock(state_->mutex);
    ChannelStream* stream = state_->find(channel);
    if (!stream || std::erase_if(stream->syncs, [&](const ChannelSync& s) { return s.handle == sync; }) == 0)
        return false;
    state_->wait_for_sync_call(lock, [&] { return state_->calling_sync == sync; });
    return true;
}

float AudioSystem::cpu_usage() const {
    std::lock_guard lock(state_->mutex);
    return state_->cpu_percent;
}

float AudioSystem::master_volume() const {
    std::lock_guard lock(state_->mutex);
    return state_->initialised ? 1.f : -1.f;
}

}  // namespace platform
