// FFmpeg opened on first use, not at program start: its libraries and theirs
// are half of what the loader would map and relocate before the first window.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "platform/library_loader.h"

namespace platform {

// clang-format off
#define PLAYER_FFMPEG_FUNCTIONS(X)                                                                                 \
    X(av_channel_layout_compare) X(av_channel_layout_copy) X(av_channel_layout_default)                           \
    X(av_channel_layout_uninit) X(av_demuxer_iterate) X(av_dict_get) X(av_find_best_stream) X(av_frame_alloc)     \
    X(av_frame_free) X(av_frame_unref) X(av_free) X(av_freep) X(av_log_set_level) X(av_malloc) X(av_match_ext)    \
    X(av_find_input_format) X(av_opt_set_int) X(av_packet_alloc)                                                  \
    X(av_packet_free) X(av_packet_unref) X(av_read_frame) X(av_rescale) X(av_rescale_q) X(av_seek_frame)          \
    X(avcodec_alloc_context3) X(avcodec_flush_buffers) X(avcodec_free_context) X(avcodec_open2)                   \
    X(avcodec_parameters_to_context) X(avcodec_receive_frame) X(avcodec_send_packet) X(avformat_alloc_context)    \
    X(avformat_close_input) X(avformat_find_stream_info) X(avformat_open_input) X(avformat_seek_file)             \
    X(avio_alloc_context) X(avio_context_free) X(swr_alloc_set_opts2) X(swr_convert) X(swr_free) X(swr_init)
// clang-format on

struct FfmpegLibrary {
    PLAYER_FFMPEG_FUNCTIONS(PLAYER_LIBRARY_POINTER)
};

// The functions, loaded once by the first caller on any thread and kept for
// the program's life; null when the libraries or one of the functions are missing.
const FfmpegLibrary* ffmpeg_library();
// Loads them on a worker when a song may soon be opened: loaded, they and
// theirs add about 10 MiB to the program at rest. Each call starts a worker
// (which finds them at once when they are loaded): the caller asks once.
// false when no worker could be started.
bool load_ffmpeg_library_soon();

}  // namespace platform
