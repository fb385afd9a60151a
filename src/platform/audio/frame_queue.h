// Interleaved stereo frames waiting in order: a decoder writes each run
// straight into it, and the oldest are taken out. Waiting frames never move
// (but when it grows): a run that does not fit after the newest goes to the
// front, once the oldest have left room there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class FrameQueue {
public:
    int64_t frames() const { return static_cast<int64_t>((head_end_ - head_at_ + tail_end_) / 2); }
    // Where to write `frames` frames after the newest, all in one run.
    float* reserve(int64_t frames);
    // The first `frames` of those reserved were written.
    void commit(int64_t frames);
    // Moves up to `frames` of the oldest into `out`: how many.
    int64_t take(float* out, int64_t frames);
    void clear();

private:
    // Frames wait in [head_at_, head_end_) then, once writing has gone back
    // to the front, in [0, tail_end_); counted in samples. The room only grows.
    std::vector<float> samples_;
    size_t head_at_ = 0;
    size_t head_end_ = 0;
    size_t tail_end_ = 0;
    bool wrapped_ = false;
};

}  // namespace platform
