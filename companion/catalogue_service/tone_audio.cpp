#include "tone_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

namespace catalogue {

namespace {

constexpr double amplitude = 0.3;
constexpr double fade_seconds = 0.05;

// Sample `index` of `channel` (0 left, 1 right) as -1..1.
double tone_sample(const ToneSpec& tone, long index, int channel) {
    double t = static_cast<double>(index) / tone.sample_rate;
    double frequency = channel == 0 ? tone.frequency_hz : tone.frequency_hz * 1.5;
    double envelope = std::min({1.0, t / fade_seconds, (tone.seconds - t) / fade_seconds});
    if (envelope <= 0) return 0;
    return amplitude * envelope * std::sin(2 * std::numbers::pi * frequency * t);
}

long frame_count(const ToneSpec& tone) { return std::lround(tone.seconds * tone.sample_rate); }

void put_le(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

bool supports(const AVCodec* codec, AVSampleFormat format) {
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (*f == format) return true;
    }
    return false;
}

bool drain(AVCodecContext* context, AVPacket* packet, std::string& out) {
    for (;;) {
        int result = avcodec_receive_packet(context, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result < 0) return false;
        out.append(reinterpret_cast<const char*>(packet->data), static_cast<size_t>(packet->size));
        av_packet_unref(packet);
    }
}

}  // namespace

std::string make_wav_tone(const ToneSpec& tone) {
    const long frames = frame_count(tone);
    const uint32_t data_bytes = static_cast<uint32_t>(frames) * 4;
    std::string out;
    out.reserve(44 + data_bytes);
    out += "RIFF";
    put_le(out, 36 + data_bytes, 4);
    out += "WAVEfmt ";
    put_le(out, 16, 4);
    put_le(out, 1, 2);  // PCM
    put_le(out, 2, 2);
    put_le(out, static_cast<uint32_t>(tone.sample_rate), 4);
    put_le(out, static_cast<uint32_t>(tone.sample_rate) * 4, 4);
    put_le(out, 4, 2);
    put_le(out, 16, 2);
    out += "data";
    put_le(out, data_bytes, 4);
    for (long i = 0; i < frames; ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            auto sample = static_cast<int16_t>(std::lround(tone_sample(tone, i, channel) * 32767));
            put_le(out, static_cast<uint16_t>(sample), 2);
        }
    }
    return out;
}

std::optional<std::string> make_mp3_tone(const ToneSpec& tone) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
    if (!codec) return std::nullopt;
    AVSampleFormat format = supports(codec, AV_SAMPLE_FMT_FLTP) ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16P;
    if (!supports(codec, format)) return std::nullopt;

    std::unique_ptr<AVCodecContext, CodecContextFree> context(avcodec_alloc_context3(codec));
    if (!context) return std::nullopt;
    context->bit_rate = 128000;
    context->sample_rate = tone.sample_rate;
    context->sample_fmt = format;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (av_channel_layout_copy(&context->ch_layout, &stereo) < 0) return std::nullopt;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return std::nullopt;

    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    if (!frame || !packet) return std::nullopt;
    frame->nb_samples = context->frame_size;
    frame->format = format;
    frame->sample_rate = tone.sample_rate;
    if (av_channel_layout_copy(&frame->ch_layout, &stereo) < 0) return std::nullopt;
    if (av_frame_get_buffer(frame.get(), 0) < 0) return std::nullopt;

    std::string out;
    const long frames = frame_count(tone);
    // Whole encoder frames; the tail past the tone is silence.
    for (long start = 0; start < frames; start += context->frame_size) {
        if (av_frame_make_writable(frame.get()) < 0) return std::nullopt;
        for (int channel = 0; channel < 2; ++channel) {
            for (int i = 0; i < context->frame_size; ++i) {
                long index = start + i;
                double value = index < frames ? tone_sample(tone, index, channel) : 0.0;
                if (format == AV_SAMPLE_FMT_FLTP) {
                    reinterpret_cast<float*>(frame->data[channel])[i] = static_cast<float>(value);
                } else {
                    reinterpret_cast<int16_t*>(frame->data[channel])[i] =
                        static_cast<int16_t>(std::lround(value * 32767));
                }
            }
        }
        frame->pts = start;
        if (avcodec_send_frame(context.get(), frame.get()) < 0) return std::nullopt;
        if (!drain(context.get(), packet.get(), out)) return std::nullopt;
    }
    if (avcodec_send_frame(context.get(), nullptr) < 0) return std::nullopt;
    if (!drain(context.get(), packet.get(), out)) return std::nullopt;
    return out;
}

}  // namespace catalogue
