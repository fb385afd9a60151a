#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/decoder.h"

#include "platform/audio/ffmpeg_library.h"
#include "platform/code_page.h"

namespace platform {
namespace {

constexpr int io_buffer_size = 32768;
constexpr int max_rate = 768000;
// Real damage (flipped bytes, a cut) spoils a few frames in a row.
constexpr int max_damaged_in_a_row = 64;

int read_io(void* opaque, uint8_t* buffer, int size) {
    int64_t n = static_cast<ByteSource*>(opaque)->read(buffer, static_cast<size_t>(size));
    if (n < 0) return AVERROR(EIO);
    return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

int64_t seek_io(void* opaque, int64_t offset, int whence) {
    auto* source = static_cast<ByteSource*>(opaque);
    if (whence & AVSEEK_SIZE) return source->size() >= 0 ? source->size() : AVERROR(ENOSYS);
    whence &= ~AVSEEK_FORCE;
    int64_t target = whence == SEEK_SET                          ? offset
                     : whence == SEEK_CUR                        ? source->position() + offset
                     : whence == SEEK_END && source->size() >= 0 ? source->size() + offset
                                                                 : -1;
    if (target < 0 || !source->seek(target)) return AVERROR(EIO);
    return target;
}

// Playlists and other indirect formats name further files or URLs; a song
// never opens anything beyond its own bytes.
int refuse_nested_open(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// The sample rate in a FLAC STREAMINFO block (20 bits from its 11th byte),
// with or without the "fLaC" marker and block header before it; 0 when short.
int flac_stream_info_rate(const uint8_t* info, int size) {
    if (info && size >= 8 && std::memcmp(info, "fLaC", 4) == 0) {
        info += 8;
        size -= 8;
    }
    if (!info || size < 18) return 0;
    return (info[10] << 12) | (info[11] << 4) | (info[12] >> 4);
}

// The sample rate an MPEG audio frame header states; 0 when `frame` does not
// start with a valid one.
int mpeg_audio_frame_rate(const uint8_t* frame, int size) {
    if (!frame || size < 4 || frame[0] != 0xFF || (frame[1] & 0xE0) != 0xE0) return 0;
    const int version = (frame[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (frame[1] >> 1) & 3;
    const int rate_index = (frame[2] >> 2) & 3;
    if (version == 1 || layer == 0 || rate_index == 3) return 0;
    constexpr int mpeg1_rates[] = {44100, 48000, 32000};
    return mpeg1_rates[rate_index] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
}

// Two channels as left and right, in order.
bool is_stereo(const AVChannelLayout& layout) {
    if (layout.nb_channels != 2) return false;
    return layout.order == AV_CHANNEL_ORDER_UNSPEC ||
           (layout.order == AV_CHANNEL_ORDER_NATIVE && layout.u.mask == AV_CH_LAYOUT_STEREO);
}

// Samples as the converter turns them into floats: integers scaled by a
// power of two (exact), floats copied, not multiplied, so a tiny value stays
// as it is even while denormals count as zero.
float u8_to_float(uint8_t x) { return static_cast<float>(x - 0x80) * (1.0f / (1 << 7)); }
float s16_to_float(int16_t x) { return static_cast<float>(x) * (1.0f / (1 << 15)); }
float s32_to_float(int32_t x) { return static_cast<float>(x) * (1.0f / (1U << 31)); }
float float_as_it_is(float x) { return x; }

// Interleaves frames [first, first + count) of a stereo frame as floats.
// Runs of `lanes` independent samples become vector instructions.
template <typename Sample, float (*to_float)(Sample), bool planar>
void interleave(const AVFrame& frame, int first, int count, float* __restrict out) {
    constexpr int lanes = 8;
    int i = 0;
    if (!planar) {
        const auto* __restrict in = reinterpret_cast<const Sample*>(frame.extended_data[0]) + 2 * first;
        for (; i + lanes <= 2 * count; i += lanes)
            for (int k = 0; k < lanes; ++k) out[i + k] = to_float(in[i + k]);
        for (; i < 2 * count; ++i) out[i] = to_float(in[i]);
        return;
    }
    const auto* __restrict left = reinterpret_cast<const Sample*>(frame.extended_data[0]) + first;
    const auto* __restrict right = reinterpret_cast<const Sample*>(frame.extended_data[1]) + first;
    for (; i + lanes <= count; i += lanes)
        for (int k = 0; k < lanes; ++k) {
            out[2 * (i + k)] = to_float(left[i + k]);
            out[2 * (i + k) + 1] = to_float(right[i + k]);
        }
    for (; i < count; ++i) {
        out[2 * i] = to_float(left[i]);
        out[2 * i + 1] = to_float(right[i]);
    }
}

// Interleaves frames [first, first + count) of a frame as stereo floats.
using PlainConversion = void (*)(const AVFrame& frame, int first, int count, float* out);

// For a stereo frame whose samples need only a change of type, the change
// the converter makes. Most songs are such; the converter's set-up and passes
// cost more than this loop. Null for other formats and channel layouts.
PlainConversion plain_conversion(const AVFrame& frame) {
    if (!is_stereo(frame.ch_layout)) return nullptr;
    switch (static_cast<AVSampleFormat>(frame.format)) {
        case AV_SAMPLE_FMT_U8: return interleave<uint8_t, u8_to_float, false>;
        case AV_SAMPLE_FMT_U8P: return interleave<uint8_t, u8_to_float, true>;
        case AV_SAMPLE_FMT_S16: return interleave<int16_t, s16_to_float, false>;
        case AV_SAMPLE_FMT_S16P: return interleave<int16_t, s16_to_float, true>;
        case AV_SAMPLE_FMT_S32: return interleave<int32_t, s32_to_float, false>;
        case AV_SAMPLE_FMT_S32P: return interleave<int32_t, s32_to_float, true>;
        case AV_SAMPLE_FMT_FLT: return interleave<float, float_as_it_is, false>;
        case AV_SAMPLE_FMT_FLTP: return interleave<float, float_as_it_is, true>;
        default: return nullptr;
    }
}

class FfmpegDecoder final : public Decoder {
public:
    FfmpegDecoder(const FfmpegLibrary& ff, std::shared_ptr<ByteSource> source) : ff_(ff), source_(std::move(source)) {}
    ~FfmpegDecoder() override {
        ff_.swr_free(&swr_);
        ff_.av_channel_layout_uninit(&in_layout_);
        ff_.avcodec_free_context(&codec_);
        ff_.avformat_close_input(&format_);
        if (io_) ff_.av_freep(&io_->buffer);
        ff_.avio_context_free(&io_);
        ff_.av_packet_free(&packet_);
        ff_.av_frame_free(&frame_);
    }

    bool open() { return open_container() && open_codec(); }

    // The length in frames the container's header states for its one audio
    // stream, with the rate it is counted in, read before any of the audio
    // but a first MPEG frame; nothing when it must be measured.
    std::optional<std::pair<int64_t, int>> header_length() {
        if (format_->ctx_flags & AVFMTCTX_NOHEADER) return std::nullopt;
        const AVStream* audio = nullptr;
        for (unsigned i = 0; i < format_->nb_streams; ++i) {
            if (format_->streams[i]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) continue;
            if (audio) return std::nullopt;  // which one plays is decided by the full open
            audio = format_->streams[i];
        }
        if (!audio || audio->codecpar->codec_id == AV_CODEC_ID_NONE || audio->duration == AV_NOPTS_VALUE ||
            audio->duration <= 0)
            return std::nullopt;
        const int rate = header_rate(*audio->codecpar);
        if (rate <= 0 || rate > max_rate) return std::nullopt;
        return std::pair{ff_.av_rescale_q(audio->duration, audio->time_base, AVRational{1, rate}), rate};
    }

    // The rate the decoder will give: FLAC and MPEG audio containers leave it
    // to the decoder, but their codecs' own headers state it.
    int header_rate(const AVCodecParameters& audio) {
        if (audio.sample_rate > 0) return audio.sample_rate;
        if (audio.codec_id == AV_CODEC_ID_FLAC) return flac_stream_info_rate(audio.extradata, audio.extradata_size);
        if (audio.codec_id != AV_CODEC_ID_MP1 && audio.codec_id != AV_CODEC_ID_MP2 && audio.codec_id != AV_CODEC_ID_MP3)
            return 0;
        if (!packet_ && !(packet_ = ff_.av_packet_alloc())) return 0;
        if (ff_.av_read_frame(format_, packet_) < 0) return 0;  // the parser hands over whole frames
        const int rate = mpeg_audio_frame_rate(packet_->data, packet_->size);
        ff_.av_packet_unref(packet_);
        return rate;
    }

    // `format` skips the sniffing that tries every demuxer on the first bytes.
    bool open_container(const AVInputFormat* format = nullptr) {
        auto* buffer = static_cast<uint8_t*>(ff_.av_malloc(io_buffer_size));
        if (!buffer) return false;
        io_ = ff_.avio_alloc_context(buffer, io_buffer_size, 0, source_.get(), read_io, nullptr, seek_io);
        if (!io_) {
            ff_.av_free(buffer);
            return false;
        }
        format_ = ff_.avformat_alloc_context();
        if (!format_) return false;
        format_->pb = io_;
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        format_->io_open = refuse_nested_open;
        if (!source_->is_local()) {
            // Opening a download waits only for what identifies the stream, not for seconds of it.
            format_->probesize = 64 * 1024;
            format_->max_analyze_duration = AV_TIME_BASE / 4;
        }
        return ff_.avformat_open_input(&format_, nullptr, format, nullptr) >= 0;  // frees format_ on failure
    }

    bool open_codec() {
        if (ff_.avformat_find_stream_info(format_, nullptr) < 0) return false;
        // The FLAC demuxer hands its parser 1 KiB a packet unless told more:
        // a buffer's worth spares most of the packets' allocations and copies
        // and the parser's calls. The parser finds the same frames either way.
        if (std::strcmp(format_->iformat->name, "flac") == 0)
            ff_.av_opt_set_int(format_->priv_data, "raw_packet_size", io_buffer_size, 0);
        const AVCodec* codec = nullptr;
        stream_ = ff_.av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) return false;
        AVStream* st = format_->streams[stream_];
        codec_ = ff_.avcodec_alloc_context3(codec);
        if (!codec_ || ff_.avcodec_parameters_to_context(codec_, st->codecpar) < 0) return false;
        // Audio decodes in a fraction of a millisecond per buffer: a pool of
        // decoding threads would only add wake-ups.
        codec_->thread_count = 1;
        if (ff_.avcodec_open2(codec_, codec, nullptr) < 0) return false;
        rate_ = codec_->sample_rate;
        channels_ = codec_->ch_layout.nb_channels;
        if (rate_ <= 0 || rate_ > max_rate || channels_ <= 0) return false;
        if (!packet_) packet_ = ff_.av_packet_alloc();
        frame_ = ff_.av_frame_alloc();
        if (!packet_ || !frame_) return false;
        start_pts_ = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
            length_ = ff_.av_rescale_q(st->duration, st->time_base, AVRational{1, rate_});
        else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
            length_ = ff_.av_rescale(format_->duration, rate_, AV_TIME_BASE);
        // Bytes that are all here and state no length may hold no audio at all
        // (a WAV header alone): that is a length of 0, not an unknown one. A
        // frame found stays pending for the first read.
        if (length_ < 0 && source_->is_local() && decode_more() < 0) length_ = 0;
        return true;
    }

    int rate() const override { return rate_; }
    int channels() const override { return channels_; }
    int64_t length_frames() const override { return length_; }

    int read(float* stereo, int frames) override {
        int done = 0;
        while (done < frames) {
            int n = give_left_over(stereo + 2 * done, frames - done);
            if (n == 0) n = decode_more(stereo + 2 * done, frames - done);
            if (n < 0) break;
            done += n;
        }
        return done;
    }

    bool seek(int64_t frame) override {
        if (frame < 0) return false;
        // A FLAC without a seek table finds no frame to go to in about its
        // last second: inside a known length, an earlier point is sought
        // instead, and the frames up to the target are decoded and dropped
        // as after any seek.
        bool found = seek_container(frame);
        for (int64_t back = rate_; !found && frame < length_; back *= 2) {
            const int64_t from = std::max<int64_t>(frame - back, 0);
            found = seek_container(from);
            if (from == 0) break;
        }
        if (!found) return false;
        ff_.avcodec_flush_buffers(codec_);
        ff_.av_frame_unref(frame_);
        held_at_ = held_end_ = 0;
        pending_.clear();
        pending_at_ = 0;
        flushing_ = finished_ = false;
        damaged_in_a_row_ = 0;
        seek_target_ = frame;
        return true;
    }

    std::map<std::string, std::string> tags() const override {
        std::map<std::string, std::string> out;
        for (const AVDictionary* dict : {static_cast<const AVDictionary*>(format_->metadata),
                                         static_cast<const AVDictionary*>(format_->streams[stream_]->metadata)}) {
            const AVDictionaryEntry* e = nullptr;
            while ((e = ff_.av_dict_get(dict, "", e, AV_DICT_IGNORE_SUFFIX))) {
                out.emplace(ascii_lowered(e->key), e->value);
            }
        }
        return out;
    }

private:
    // Puts the container at the last frame starting at or before `frame`.
    bool seek_container(int64_t frame) {
        const int64_t ts =
            ff_.av_rescale_q(frame, AVRational{1, rate_}, format_->streams[stream_]->time_base) + start_pts_;
        return ff_.av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD) >= 0 ||
               ff_.avformat_seek_file(format_, stream_, INT64_MIN, ts, ts, 0) >= 0;
    }

    // Decodes one more frame: straight into `out` when it fits in `room`
    // frames, else kept for the reads that follow. The frames written to
    // `out`; -1 at the end.
    // A damaged frame is skipped and decoding goes on from the next; a run of
    // them longer than any real damage ends the stream, so garbage ends soon.
    int decode_more(float* out = nullptr, int room = 0) {
        while (!finished_) {
            int got = ff_.avcodec_receive_frame(codec_, frame_);
            if (got == 0) {
                int kept = convert_frame(out, room);
                if (held_at_ == held_end_) ff_.av_frame_unref(frame_);
                if (kept >= 0) {
                    damaged_in_a_row_ = 0;
                    return kept;
                }
                continue;
            }
            if (got == AVERROR_EOF || (got == AVERROR(EAGAIN) && flushing_)) {
                finished_ = true;
                break;
            }
            if (got != AVERROR(EAGAIN)) {
                if (++damaged_in_a_row_ > max_damaged_in_a_row) finished_ = true;
                continue;
            }
            if (ff_.av_read_frame(format_, packet_) < 0) {
                flushing_ = true;
                ff_.avcodec_send_packet(codec_, nullptr);
                continue;
            }
            if (packet_->stream_index == stream_ && ff_.avcodec_send_packet(codec_, packet_) < 0 &&
                ++damaged_in_a_row_ > max_damaged_in_a_row)
                finished_ = true;
            ff_.av_packet_unref(packet_);
        }
        return -1;
    }

    // Frames decoded before but not yet given, into `out`, up to `room`: from
    // the frame held, or from what the converter gave. 0 when none wait.
    int give_left_over(float* out, int room) {
        if (held_at_ < held_end_) {
            const int n = std::min(room, held_end_ - held_at_);
            held_conversion_(*frame_, held_at_, n, out);
            held_at_ += n;
            if (held_at_ == held_end_) ff_.av_frame_unref(frame_);
            return n;
        }
        const size_t n = std::min((pending_.size() - pending_at_) / 2, static_cast<size_t>(room));
        if (n == 0) return 0;  // pending_ may hold no storage at all
        std::memcpy(out, pending_.data() + pending_at_, n * 2 * sizeof(float));
        pending_at_ += 2 * n;
        return static_cast<int>(n);
    }

    // The frame as stereo floats: into `out` when it fits in `room` frames
    // (and no seek is landing in it), else kept for the reads that follow: a
    // frame that changes plainly is held as it is and changed as it is given,
    // others go through the converter into pending_. The frames written to
    // `out`; -1 when the frame gives none.
    int convert_frame(float* out, int room) {
        const int frames = frame_->nb_samples;
        if (frames <= 0) return -1;
        const PlainConversion plain = plain_conversion(*frame_);
        if (out && frames <= room && seek_target_ < 0) {
            if (plain) {
                plain(*frame_, 0, frames, out);
                return frames;
            }
            const int n = convert(out, room);
            return n > 0 ? n : -1;
        }
        if (plain) {
            const int64_t skip = frames_before_seek_target(frames);
            if (skip >= frames) return -1;
            held_conversion_ = plain;
            held_at_ = static_cast<int>(skip);
            held_end_ = frames;
            return 0;
        }
        pending_.resize(static_cast<size_t>(frames) * 2 + 64);
        const int n = convert(pending_.data(), frames + 32);
        const int64_t skip = n > 0 ? frames_before_seek_target(n) : 0;
        if (n <= 0 || skip >= n) {
            pending_.clear();
            return -1;
        }
        pending_.resize(static_cast<size_t>(n) * 2);
        pending_at_ = static_cast<size_t>(skip) * 2;
        return 0;
    }

    // Of the `frames` the frame just decoded gives, how many lie before the
    // target of a seek landing; 0 when none is. The seek has landed once the
    // target lies within them.
    int64_t frames_before_seek_target(int frames) {
        if (seek_target_ < 0) return 0;
        const int64_t pts = frame_->best_effort_timestamp;
        const int64_t first = pts == AV_NOPTS_VALUE ? seek_target_
                                                    : ff_.av_rescale_q(pts - start_pts_, format_->streams[stream_]->time_base,
                                                                       AVRational{1, rate_});
        const int64_t skip = seek_target_ - first;
        if (skip >= frames) return skip;  // still before the target
        seek_target_ = -1;
        return std::max<int64_t>(skip, 0);
    }

    // The frame through the converter into `to`, which has room for `room`
    // frames; the frames written.
    int convert(float* to, int room) {
        if (!ready_converter()) return -1;
        auto* bytes = reinterpret_cast<uint8_t*>(to);
        // Without a rate change the converter gives exactly the frames it is given.
        return ff_.swr_convert(swr_, &bytes, room, const_cast<const uint8_t**>(frame_->extended_data),
                               frame_->nb_samples);
    }

    // A converter from the frame's format and channels, made again when they change.
    bool ready_converter() {
        if (swr_ && frame_->format == in_format_ && ff_.av_channel_layout_compare(&frame_->ch_layout, &in_layout_) == 0)
            return true;
        ff_.swr_free(&swr_);
        ff_.av_channel_layout_uninit(&in_layout_);
        if (frame_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            ff_.av_channel_layout_default(&in_layout_, frame_->ch_layout.nb_channels);
        else
            ff_.av_channel_layout_copy(&in_layout_, &frame_->ch_layout);
        in_format_ = frame_->format;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (ff_.swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_FLT, rate_, &in_layout_,
                                    static_cast<AVSampleFormat>(in_format_), rate_, 0, nullptr) < 0 ||
            ff_.swr_init(swr_) < 0) {
            ff_.swr_free(&swr_);
            return false;
        }
        return true;
    }

    const FfmpegLibrary& ff_;
    std::shared_ptr<ByteSource> source_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVChannelLayout in_layout_{};
    int in_format_ = -1;
    int stream_ = -1;
    int rate_ = 0;
    int channels_ = 0;
    int64_t length_ = -1;
    int64_t start_pts_ = 0;
    int64_t seek_target_ = -1;
    // A decoded frame kept in frame_ whose frames [held_at_, held_end_) are
    // yet to be given, changed by held_conversion_.
    PlainConversion held_conversion_ = nullptr;
    int held_at_ = 0;
    int held_end_ = 0;
    // The converter's frames yet to be given: from pending_at_ on.
    std::vector<float> pending_;
    size_t pending_at_ = 0;
    bool flushing_ = false;
    bool finished_ = false;
    int damaged_in_a_row_ = 0;
};

// The first demuxer that claims the file name's extension, else the one
// named like it (WAV's and AIFF's claim none); null for none. Sniffing would
// try every demuxer on the file's first bytes.
const AVInputFormat* demuxer_named_by(const FfmpegLibrary& ff, const std::filesystem::path& file) {
    const std::string extension = ascii_lowered(file.extension().string());
    if (extension.size() < 2) return nullptr;
    static std::mutex mutex;
    static std::map<std::string, const AVInputFormat*> by_extension;
    std::lock_guard lock(mutex);
    auto [found, added] = by_extension.try_emplace(extension, nullptr);
    if (added) {
        void* at = nullptr;
        while (const AVInputFormat* demuxer = ff.av_demuxer_iterate(&at)) {
            if (demuxer->extensions && ff.av_match_ext(extension.c_str(), demuxer->extensions)) {
                found->second = demuxer;
                break;
            }
        }
        if (!found->second) found->second = ff.av_find_input_format(extension.c_str() + 1);
    }
    return found->second;
}

std::optional<double> header_duration(const FfmpegLibrary& ff, std::shared_ptr<ByteSource> source,
                                      const AVInputFormat* format) {
    FfmpegDecoder decoder(ff, std::move(source));
    if (!decoder.open_container(format)) return std::nullopt;
    const std::optional<std::pair<int64_t, int>> length = decoder.header_length();
    if (!length) return std::nullopt;
    return static_cast<double>(length->first) / length->second;
}

}  // namespace

std::optional<double> ffmpeg_header_duration(std::shared_ptr<ByteSource> source, const std::filesystem::path& file) {
    const FfmpegLibrary* ff = ffmpeg_library();
    if (!ff) return std::nullopt;
    // The demuxer the name suggests answers only with a stated length: a
    // misnamed file fails its header checks or states none, and is sniffed.
    if (const AVInputFormat* named = demuxer_named_by(*ff, file)) {
        if (std::optional<double> seconds = header_duration(*ff, source, named)) return seconds;
        if (!source->seek(0)) return std::nullopt;
    }
    return header_duration(*ff, std::move(source), nullptr);
}

std::unique_ptr<Decoder> open_ffmpeg_decoder(std::shared_ptr<ByteSource> source) {
    if (!source) return nullptr;
    const FfmpegLibrary* ff = ffmpeg_library();
    if (!ff) return nullptr;
    auto decoder = std::make_unique<FfmpegDecoder>(*ff, std::move(source));
    if (!decoder->open()) return nullptr;
    return decoder;
}

}  // namespace platform
