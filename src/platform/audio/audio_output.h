// Where mixed frames go: a sound device through SDL2, or the null output
// that consumes them in real time (its own thread) or only when a test
// advances its manual clock. The render callback runs on the output's thread.
// A real-time output can be parked while nothing plays: its thread (and the
// device) stop, so an idle program takes no CPU, and resuming opens them again
// at the same rate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Frames an output takes per wake-up of its thread (93 ms at 44.1 kHz): each
// wake-up costs more than the mixing it does, and the positions reported
// allow for the frames a device still holds.
inline constexpr int output_block_frames = 4096;

// Fills `frames` interleaved stereo float frames at `rate`, writing over
// whatever the buffer holds.
using RenderFrames = std::function<void(float* out, int frames, int rate)>;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int rate() const = 0;
    virtual bool is_null() const = 0;
    // Output frames handed over but not yet heard, at most.
    virtual int latency_frames() const { return 0; }
    // Manual clock only: renders `ms` milliseconds now, on the caller's thread.
    virtual void advance_ms(uint32_t /*ms*/) {}
    // Parks (false) or resumes (true); parking waits for a render in progress.
    // False when the device could not be opened again. Not from the render callback.
    virtual bool set_running(bool running) = 0;
    // A stream started: an output that can renders its next block now.
    virtual void render_soon() {}
};

enum class NullClock { RealTime, Manual };

std::unique_ptr<AudioOutput> make_null_output(int rate, NullClock clock, RenderFrames render);

// The SDL2 output device by its name ("" = the default device); null when it
// cannot be opened.
std::unique_ptr<AudioOutput> open_sdl_output(const std::string& device, int rate, RenderFrames render);
std::vector<std::string> sdl_output_devices();
// SDL keeps state for each thread that calls it (its error text); a thread of
// ours that opened an SDL output frees it before it ends.
void release_sdl_thread_state();

}  // namespace platform
