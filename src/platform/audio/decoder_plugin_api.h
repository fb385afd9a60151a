/* The C interface of a decoder plug-in: a shared library exporting
   player_decoder_plugin(). The layer hands it a whole encoded file in
   memory and reads interleaved stereo float frames. The functions of one
   decoder are called from one thread at a time. */
#ifndef PLAYER_DECODER_PLUGIN_API_H
#define PLAYER_DECODER_PLUGIN_API_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLAYER_DECODER_PLUGIN_VERSION 1

typedef struct PlayerDecoderPlugin {
    int version; /* PLAYER_DECODER_PLUGIN_VERSION */
    /* 1 when the leading bytes look like this plug-in's format. */
    int (*probe)(const unsigned char* data, size_t size);
    /* Copies what it needs of the bytes; null when they do not decode. */
    void* (*open)(const unsigned char* data, size_t size);
    int (*rate)(void* decoder);
    int (*channels)(void* decoder);
    long long (*length_frames)(void* decoder);             /* -1 unknown */
    int (*read)(void* decoder, float* stereo, int frames); /* 0 at the end */
    int (*seek)(void* decoder, long long frame);           /* 1 done, 0 failed */
    void (*close)(void* decoder);
} PlayerDecoderPlugin;

typedef const PlayerDecoderPlugin* (*PlayerDecoderPluginEntry)(void);
#define PLAYER_DECODER_PLUGIN_ENTRY "player_decoder_plugin"

#ifdef __cplusplus
}
#endif

#endif
