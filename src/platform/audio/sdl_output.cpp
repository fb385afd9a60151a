// SDL2 output: float stereo at the asked rate, any rate the device prefers
// accepted (the mixer resamples to it).
#include <SDL.h>

#include <mutex>

#include "platform/audio/audio_output.h"

namespace platform {
namespace {

std::mutex sdl_audio_mutex;  // SDL's audio subsystem counts its users; guard our share

bool start_sdl_audio() {
    std::lock_guard lock(sdl_audio_mutex);
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void stop_sdl_audio() {
    std::lock_guard lock(sdl_audio_mutex);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

class SdlOutput final : public AudioOutput {
public:
    explicit SdlOutput(RenderFrames render) : render_(std::move(render)) {}
    ~SdlOutput() override {
        if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback
        stop_sdl_audio();
    }

    // The first opening takes the rate the device prefers; reopening keeps it.
    bool open(const std::string& name, int rate) {
        name_ = name;
        return open_device(rate, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }

    int rate() const override { return rate_; }
    bool is_null() const override { return false; }
    int latency_frames() const override { return latency_; }

    bool set_running(bool running) override {
        if (running == (device_ != 0)) return true;
        if (running) return open_device(rate_, 0);
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        device_ = 0;
        return true;
    }

private:
    bool open_device(int rate, int allowed_changes) {
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = output_block_frames;
        want.callback = &SdlOutput::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(name_.empty() ? nullptr : name_.c_str(), 0, &want, &have, allowed_changes);
        if (device_ == 0) return false;
        rate_ = have.freq;
        latency_ = have.samples;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    static void callback(void* self, Uint8* stream, int length) {
        auto* output = static_cast<SdlOutput*>(self);
        output->render_(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)), output->rate_);
    }

    RenderFrames render_;
    std::string name_;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    int latency_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> open_sdl_output(const std::string& device, int rate, RenderFrames render) {
    if (!start_sdl_audio()) return nullptr;
    auto output = std::make_unique<SdlOutput>(std::move(render));  // stops SDL audio again on failure
    if (!output->open(device, rate)) return nullptr;
    return output;
}

std::vector<std::string> sdl_output_devices() {
    std::vector<std::string> names;
    if (!start_sdl_audio()) return names;
    int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        names.emplace_back(name ? name : "");
    }
    stop_sdl_audio();
    return names;
}

void release_sdl_thread_state() { SDL_TLSCleanup(); }

}  // namespace platform
