#include "playback/play_song.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "framework/mmss.h"
#include "framework/settings.h"
#include "library/companion_answer.h"
#include "library/library_hooks.h"
#include "library/player_state.h"
#include "library/song_list_view.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "playback/album_cache.h"
#include "playback/album_panel_background.h"
#include "playback/album_picture_fetch.h"
#include "playback/lyric_copy.h"
#include "playback/lyric_view.h"
#include "playback/playback_control.h"

namespace {

const std::string& unknown_singer() {
    static const std::string text = platform::utf8_to_gb18030("未知歌手");
    return text;
}
const std::string& unknown_album() {
    static const std::string text = platform::utf8_to_gb18030("未知专辑");
    return text;
}

std::string trim_spaces(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Once the picture has arrived (or not), the singer it was for may still play.
void picture_answered(const std::string& singer, bool stored) {
    if (player_state.singer != singer) return;
    fetch_album_picture(stored ? 0 : 1);
}

void fetch_picture(const std::string& url) {
    start_album_picture_fetch(url, player_state.singer,
                              [singer = player_state.singer](bool stored) { picture_answered(singer, stored); });
}

AudioEngine::Channel open_url(const std::string& url) { return audio_engine.open_stream({}, {}, url); }

AudioEngine::Channel open_local(const SongRow& song) {
    player_state.source = song.source;
    const AudioEngine::Channel channel = audio_engine.open_stream(song.source);
    TrackTags tags;
    audio_engine.read_id3v1(channel, tags);
    const std::string artist = trim_spaces(tags.artist);
    if (player_state.singer == unknown_singer() && !artist.empty()) {
        player_state.singer = artist;
        song_list.set_artist(song.list_id, song.row, artist);
    }
    if (song.album == unknown_album() && !tags.album.empty()) song_list.set_album(song.list_id, song.row, tags.album);
    return channel;
}

AudioEngine::Channel open_kugou(const SongRow& song) {
    const PlaybackHooks& hooks = playback_hooks();
    KugouAnswer answer = read_kugou_answer(hooks.kgjx ? hooks.kgjx(song.source) : std::string());
    if (!absent_field(answer.picture_url)) fetch_picture(answer.picture_url);
    if (absent_field(answer.stream_url)) answer.stream_url = hooks.kg_hashurl ? hooks.kg_hashurl(song.source) : "";
    if (!absent_field(answer.lyric)) store_lyric_copy(song.title, answer.lyric);
    player_state.source = answer.stream_url;
    return open_url(player_state.source);
}

AudioEngine::Channel open_song(const SongRow& song) {
    switch (static_cast<SongSource>(song.source_type)) {
    case SongSource::Local:
        return open_local(song);
    case SongSource::P2P:
    case SongSource::QQMusic:
        player_state.source = song.source;
        return open_url(song.source);
    case SongSource::Kugou:
        return open_kugou(song);
    case SongSource::DJkk:
        player_state.source = playback_hooks().djkk_jx ? playback_hooks().djkk_jx(song.source) : "";
        return open_url(player_state.source);
    case SongSource::Kuwo:
        if (!song.note.empty()) fetch_picture(song.note);
        player_state.source = song.source;
        return open_url(song.source);
    }
    return 0;
}

std::string one_decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::isfinite(value) && value > 0 ? value : 0.0f);
    std::string out = text;
    if (out.ends_with(".0")) out.resize(out.size() - 2);
    return out;
}

// The text after the last "." of the file-name part.
std::string file_type(std::string_view source) {
    const size_t name = source.find_last_of("/\\");
    const std::string_view file = name == std::string_view::npos ? source : source.substr(name + 1);
    const size_t dot = file.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(file.substr(dot + 1));
}

}  // namespace

SongRow read_song_row(int32_t list_id, int32_t row, bool with_time) {
    auto text = [&](std::string_view key) { return song_list.song_text(list_id, key, row); };
    return {text("title"), text("gs"),  text("path"), with_time ? text("time") : std::string(),
            list_id,       row,         song_list.song_number(list_id, "cs", row),
            song_list.song_number(list_id, "lx", row), text("zj"), text("bz")};
}

KugouAnswer read_kugou_answer(std::string_view answer) {
    const std::vector<std::string_view> fields = split_answer(answer, "|");
    auto field = [&](size_t i) { return i < fields.size() ? std::string(fields[i]) : std::string("0"); };
    return {field(0), field(1), field(2)};
}

std::string duration_mmss(AudioEngine::Channel channel) {
    const int64_t bytes = audio_engine.length_bytes(channel);
    if (bytes <= 0) return format_mmss(-1);
    return format_mmss(audio_engine.bytes_to_seconds(channel, bytes));
}

void play_song(const SongRow& song) {
    player_state.row = song.row;
    player_state.title = song.title;
    player_state.singer = song.singer;
    player_state.list_id = song.list_id;
    player_state.source_type = song.source_type;

    const PlaybackHooks& hooks = playback_hooks();
    if (hooks.stop_progress_timer) hooks.stop_progress_timer();
    const auto previous = static_cast<AudioEngine::Channel>(player_state.channel);
    audio_engine.stop_and_free(previous);
    audio_engine.free_stream(previous);

    const AudioEngine::Channel channel = open_song(song);
    player_state.duration_text = duration_mmss(channel);
    current_length_bytes = std::max<int64_t>(audio_engine.length_bytes(channel), 0);

    const std::string play_count = std::to_string(song.play_count);
    if (channel != 0) {
        lyric_view.show_idle_texts(song_list.song_text(song.list_id, "zj", song.row), play_count,
                                   song_list.song_text(song.list_id, "jl", song.row));
        song_list.count_play(song.list_id, song.row);
        song_list.set_current_song(song.list_id, song.row);
        player_state.channel = static_cast<int32_t>(channel);
        control_playback(PlaybackCommand::Play);
        song_list.touch_last_played(song.list_id, song.row);
    } else {
        song_list.mark_failed(song.list_id, song.row);
        if (song.source_type != static_cast<int32_t>(SongSource::Local) && library_hooks().show_balloon)
            library_hooks().show_balloon(platform::utf8_to_gb18030(play_failed_title),
                                         platform::utf8_to_gb18030(play_failed_text), 0);
        write_trace("Play", "NO,ID:" + song.title);
        control_playback(PlaybackCommand::Stop);
    }

    player_state.bitrate_text = channel ? one_decimal(audio_engine.bitrate_kbps(channel)) : "0";
    song_list.set_duration(song.list_id, song.row, player_state.duration_text);
    if (hooks.show_badges) hooks.show_badges({player_state.bitrate_text, file_type(player_state.source), play_count + "c"});
}

void fetch_album_picture(int32_t fetch) {
    if (fetch == 1 && album_picture_pending(player_state.singer)) return;
    if (std::optional<std::string> picture = read_album_picture(player_state.singer)) {
        apply_background(*picture, 0);
    } else if (fetch == 1) {
        const bool local = player_state.source_type == static_cast<int32_t>(SongSource::Local);
        if (playback_hooks().kgso_tx)
            playback_hooks().kgso_tx(player_state.singer, local ? player_state.source : std::string(),
                                     platform::utf8_to_gb18030(platform::program_folder().string()));
    } else {
        apply_background({}, 1);
    }
}
