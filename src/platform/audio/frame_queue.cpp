#include "platform/audio/frame_queue.h"

#include <algorithm>
#include <cstring>

namespace platform {

float* FrameQueue::reserve(int64_t frames) {
    const size_t count = 2 * static_cast<size_t>(std::max<int64_t>(frames, 0));
    if (!wrapped_ && head_end_ + count <= samples_.size()) return samples_.data() + head_end_;
    if (tail_end_ + count <= head_at_) {
        wrapped_ = true;
        return samples_.data() + tail_end_;
    }
    // Twice what is needed, so it grows only every few reads; the frames
    // waiting move to the front of the new room.
    const size_t waiting = head_end_ - head_at_ + tail_end_;
    std::vector<float> grown(2 * (waiting + count));
    std::copy(samples_.begin() + static_cast<std::ptrdiff_t>(head_at_),
              samples_.begin() + static_cast<std::ptrdiff_t>(head_end_), grown.begin());
    std::copy_n(samples_.begin(), tail_end_, grown.begin() + static_cast<std::ptrdiff_t>(head_end_ - head_at_));
    samples_ = std::move(grown);
    head_at_ = 0;
    head_end_ = waiting;
    tail_end_ = 0;
    wrapped_ = false;
    return samples_.data() + head_end_;
}

void FrameQueue::commit(int64_t frames) {
    (wrapped_ ? tail_end_ : head_end_) += 2 * static_cast<size_t>(std::max<int64_t>(frames, 0));
}

int64_t FrameQueue::take(float* out, int64_t frames) {
    const size_t wanted = 2 * static_cast<size_t>(std::max<int64_t>(frames, 0));
    size_t done = 0;
    while (done < wanted && head_at_ < head_end_) {
        const size_t n = std::min(wanted - done, head_end_ - head_at_);
        std::memcpy(out + done, samples_.data() + head_at_, n * sizeof(float));
        head_at_ += n;
        done += n;
        if (head_at_ == head_end_) {
            // The oldest run is spent: the one at the front, if any, follows.
            head_at_ = 0;
            head_end_ = tail_end_;
            tail_end_ = 0;
            wrapped_ = false;
        }
    }
    return static_cast<int64_t>(done / 2);
}

void FrameQueue::clear() {
    head_at_ = head_end_ = tail_end_ = 0;
    wrapped_ = false;
}

}  // namespace platform
