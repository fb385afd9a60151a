#include "platform/audio/decode_feed.h"

#include <algorithm>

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
    while (!ended_ && queue_.frames() < frames) {
        if (!local && !source_->ready(network_read_ahead)) return;
        const int64_t step = local ? whole_blocks(std::max(frames - queue_.frames(), local_read_frames)) : read_frames;
        int n = decoder_->read(queue_.reserve(step), static_cast<int>(step));
        queue_.commit(std::max(n, 0));
        if (n <= 0) ended_ = true;
    }
}

int DecodeFeed::take(float* stereo, int frames) {
    std::lock_guard lock(mutex_);
    auto n = static_cast<int>(queue_.take(stereo, frames));
    if (n == 0) return ended_ ? -1 : 0;
    return n;
}

bool DecodeFeed::seek(int64_t frame) {
    std::lock_guard lock(mutex_);
    if (!decoder_->seek(frame)) return false;
    queue_.clear();
    ended_ = false;
    return true;
}

}  // namespace platform
