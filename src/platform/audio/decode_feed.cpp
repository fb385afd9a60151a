#include "platform/audio/decode_feed.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {
// Reads ask for whole blocks of this many frames, so the queue hands out
// whole blocks. A download is read one block at a time, each after checking
// it can be served.
constexpr int64_t read_frames = 1024;
// A local read asks for at least this much, so most decoded frames fit whole
// and the decoder writes them straight into the queue.
constexpr int64_t local_read_frames = 8 * read_frames;
// A download must hold this much past the reader before decoding goes on, so
// decoding does not wait on the network.
constexpr int64_t network_read_ahead = 8192;

int64_t whole_blocks(int64_t frames) { return (frames + read_frames - 1) / read_frames * read_frames; }
}  // namespace

DecodeFeed::DecodeFeed(std::unique_ptr<Decoder> decoder, std::shared_ptr<ByteSource> source)
    : decoder_(std::move(decoder)), source_(std::move(source)) {}

void DecodeFeed::top_up(int64_t frames) {
    std::lock_guard lock(mutex_);
    const bool local = source_->is_local();
    while (!ended_ && queued_frames() < frames) {
        if (!local && !source_->ready(network_read_ahead)) return;
        const int64_t step = local ? whole_blocks(std::max(frames - queued_frames(), local_read_frames)) : read_frames;
        make_room(2 * static_cast<size_t>(step));
        int n = decoder_->read(queue_.data() + queue_end_, static_cast<int>(step));
        queue_end_ += 2 * static_cast<size_t>(std::max(n, 0));
        if (n <= 0) ended_ = true;
    }
}

void DecodeFeed::make_room(size_t samples) {
    if (queue_end_ + samples <= queue_.size()) return;
    if (queue_at_ > 0) {
        std::copy(queue_.begin() + static_cast<std::ptrdiff_t>(queue_at_),
                  queue_.begin() + static_cast<std::ptrdiff_t>(queue_end_), queue_.begin());
        queue_end_ -= queue_at_;
        queue_at_ = 0;
    }
    // Twice what is needed: the frames waiting move to the front only every few reads.
    if (queue_end_ + samples > queue_.size()) queue_.resize(2 * (queue_end_ + samples));
}

int DecodeFeed::take(float* stereo, int frames) {
    std::lock_guard lock(mutex_);
    auto n = static_cast<int>(std::min<int64_t>(queued_frames(), frames));
    if (n == 0) return ended_ ? -1 : 0;
    std::memcpy(stereo, queue_.data() + queue_at_, static_cast<size_t>(n) * 2 * sizeof(float));
    queue_at_ += 2 * static_cast<size_t>(n);
    return n;
}

bool DecodeFeed::seek(int64_t frame) {
    std::lock_guard lock(mutex_);
    if (!decoder_->seek(frame)) return false;
    queue_at_ = queue_end_ = 0;
    ended_ = false;
    return true;
}

}  // namespace platform
