// A decoder turns a stream's bytes into interleaved stereo float frames at
// the stream's own rate. One thread at a time (its stream's decode feed).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/byte_source.h"

namespace platform {

class Decoder {
public:
    virtual ~Decoder() = default;
    virtual int rate() const = 0;
    // The source's channel count: the unit of byte positions, not of read().
    virtual int channels() const = 0;
    // -1 when the length is unknown.
    virtual int64_t length_frames() const = 0;
    // Up to `frames` stereo frames, damaged frames skipped; 0 at the end (also
    // after a long run of damage).
    virtual int read(float* stereo, int frames) = 0;
    // Positions the next read at `frame` exactly; false when it cannot.
    virtual bool seek(int64_t frame) = 0;
    // Container text tags, keys in lower case, values in UTF-8.
    virtual std::map<std::string, std::string> tags() const { return {}; }
};

// Null when the bytes hold no audio FFmpeg can decode.
std::unique_ptr<Decoder> open_ffmpeg_decoder(std::shared_ptr<ByteSource> source);
// The length in seconds a container's header states (WAV, FLAC, OGG and MP3
// with an info frame say it there), found without reading the audio; nothing
// when only a full open can measure it. The demuxer `file`'s extension names
// is tried before the bytes are sniffed.
std::optional<double> ffmpeg_header_duration(std::shared_ptr<ByteSource> source, const std::filesystem::path& file);

}  // namespace platform
