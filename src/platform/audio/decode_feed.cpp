#include "platform/audio/decode_feed.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {
constexpr int read_frames = 1024;
// A download must hold this much past the reader before decoding goes on, so
// decoding does not wait on the network.
constexpr int64_t network_read_ahead = 8192;
}  // namespace

DecodeFeed::DecodeFeed(std::unique_ptr<Decoder> decoder, std::shared_ptr<ByteSource> source)
    : decoder_(std::move(decoder)), source_(std::move(source)) {}

void DecodeFeed::top_up(int64_t frames) {
    std::lock_guard lock(mutex_);
    if (queue_at_ > 0) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queue_at_));
        queue_at_ = 0;
    }
    while (!ended_ && static_cast<int64_t>(queue_.size() / 2) < frames) {
        if (!source_->is_local() && !source_->ready(network_read_ahead)) return;
        size_t at = queue_.size();
        queue_.resize(at + 2 * read_frames);
        int n = decoder_->read(queue_.data() + at, read_frames);
        queue_.resize(at + 2 * static_cast<size_t>(std::max(n, 0)));
        if (n <= 0) ended_ = true;
    }
}

int DecodeFeed::take(float* stereo, int frames) {
    std::lock_guard lock(mutex_);
    auto n = static_cast<int>(std::min<size_t>((queue_.size() - queue_at_) / 2, static_cast<size_t>(frames)));
    if (n == 0) return ended_ ? -1 : 0;
    std::memcpy(stereo, queue_.data() + queue_at_, static_cast<size_t>(n) * 2 * sizeof(float));
    queue_at_ += 2 * static_cast<size_t>(n);
    return n;
}

bool DecodeFeed::seek(int64_t frame) {
    std::lock_guard lock(mutex_);
    if (!decoder_->seek(frame)) return false;
    queue_.clear();
    queue_at_ = 0;
    ended_ = false;
    return true;
}

}  // namespace platform
