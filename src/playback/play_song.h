// Playing a song row: the row's SongSource decides how its stream is found
// (a local file, a stream URL, a catalogue item resolved through the
// companion routines); success fills player_state, updates the row and
// plays through control_playback, failure marks the row and stops. Album
// pictures come in and are decoded on workers (album_picture_fetch.h,
// album_pictures.h) and never hold the UI thread. UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "playback/audio_engine.h"

struct SongRow {
    std::string title;
    std::string singer;  // "gs"
    std::string source;  // "Path"
    std::string time;    // not used to play
    int32_t list_id = 0;
    int32_t row = 0;
    int32_t play_count = 0;   // "cs"
    int32_t source_type = 0;  // "lx"
    std::string album;        // "zj"
    std::string note;         // "bz"
};

// The row of song_list by its keys (an invalid row gives empty texts and 0s).
SongRow read_song_row(int32_t list_id, int32_t row, bool with_time = true);

// Steps that may wait on the network (an online song's lookup and its
// stream) run on a worker, one song at a time: a play while another is looked
// up waits, and replaces a play that waited before it. The rest follows on
// the UI thread when it answers, unless another row was played meanwhile; a
// lookup that answers after a newer play is neither stored nor opened.
void play_song(const SongRow& song);
// Online plays not yet answered: the lookup running, the one waiting, and
// answers the UI thread has not taken yet.
int32_t streams_being_opened();

// A catalogue "kgjx" answer: picture URL | stream URL | lyric, split at "|"
// only (the lyric keeps its line breaks); a missing field reads "0". Only the
// first three pieces are taken: the text after them is not looked at.
struct KugouAnswer {
    std::string picture_url;
    std::string stream_url;
    std::string lyric;
};
KugouAnswer read_kugou_answer(std::string_view answer);

// The channel's length as mm:ss; "00:00" when it is unknown.
std::string duration_mmss(AudioEngine::Channel channel);

// Shows the playing singer's cached picture (made ready on a worker); else,
// with fetch 1, asks the companion library for one (the answer comes later as
// a settings change); else the default picture. While a fetch for the singer
// is pending, fetch 1 does nothing: the fetch's answer decides. Nothing while
// the latest song failed or is still being opened.
void fetch_album_picture(int32_t fetch);

// The balloon shown when an online song cannot be played.
inline constexpr char play_failed_title[] = "注意:";
inline constexpr char play_failed_text[] = "此歌曲受版权保护，或者地址已变更。无法播放";
