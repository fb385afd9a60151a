// A stream's decoder with a queue of frames decoded ahead. The output thread
// tops the queue up before it takes the audio system's lock, so a slow read
// (a stalled download, a slow disk, a slow plug-in) never holds that lock;
// mixing then takes frames from the queue under it. Every member locks the
// feed's own mutex; a seek waits for a read in progress.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/byte_source.h"
#include "platform/audio/decoder.h"
#include "platform/audio/frame_queue.h"

namespace platform {

class DecodeFeed {
public:
    DecodeFeed(std::unique_ptr<Decoder> decoder, std::shared_ptr<ByteSource> source);

    // Decodes until `frames` wait in the queue, the stream ends, or a download
    // cannot yet serve a read without waiting.
    void top_up(int64_t frames);
    // Up to `frames` queued stereo frames; 0 while none wait; -1 at the end.
    int take(float* stereo, int frames);
    // Positions the decoder at `frame` and empties the queue; false when it cannot.
    bool seek(int64_t frame);

private:
    std::mutex mutex_;
    std::unique_ptr<Decoder> decoder_;
    std::shared_ptr<ByteSource> source_;
    FrameQueue queue_;
    bool ended_ = false;
};

}  // namespace platform
