#include "playback/play_song.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>

#include "framework/mmss.h"
#include "framework/settings.h"
#include "library/companion_answer.h"
#include "library/latest_job_queue.h"
#include "library/library_hooks.h"
#include "library/player_state.h"
#include "library/song_list_view.h"
#include "platform/call_if_set.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/worker_thread.h"
#include "playback/album_cache.h"
#include "playback/album_panel_background.h"
#include "playback/album_picture_fetch.h"
#include "playback/lyric_copy.h"
#include "playback/lyric_view.h"
#include "playback/playback_control.h"

namespace {

std::string trim_spaces(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Each play_song call is one attempt; what comes back for an older one is
// dropped. Only the song that plays shows a picture: not one that failed,
// nor one whose stream is still being opened. UI thread; the lookup worker
// reads the number to leave an attempt that is no longer the latest.
enum class SongState { None, Opening, Playing, Failed };
struct PlayAttempt {
    std::atomic<uint64_t> number = 0;
    SongState state = SongState::None;
};
PlayAttempt latest_play;

bool superseded(uint64_t attempt) { return attempt != latest_play.number; }

// Lookups waiting or running and answers the UI thread has not taken yet: a
// lookup's job and the answer it posts share one count, given back when the
// last of them is gone, also for a job replaced before it ran.
std::atomic<int32_t> streams_opening = 0;
struct OpeningCount {
    OpeningCount() { ++streams_opening; }
    ~OpeningCount() { --streams_opening; }
    OpeningCount(const OpeningCount&) = delete;
    OpeningCount& operator=(const OpeningCount&) = delete;
};

// One online song is looked up at a time; a newer play replaces one still
// waiting. The companion calls cannot be interrupted, so the exit does not
// wait for the worker.
LatestJobQueue stream_lookups(platform::start_unawaited_thread);
// Pictures being made ready on a worker: only the latest request is shown.
uint64_t latest_picture_request = 0;

bool is_playing(uint64_t attempt) { return attempt == latest_play.number && latest_play.state == SongState::Playing; }

void fetch_picture(const std::string& url, const std::string& singer, uint64_t attempt) {
    start_album_picture_fetch(url, singer, [attempt](bool stored) {
        // While the stream is still opening, its Play reads the cache itself.
        if (is_playing(attempt)) fetch_album_picture(stored ? 0 : 1);
    });
}

// The picture file decoded and scaled on a worker; the UI thread takes the
// finished pictures unless a later picture or song came first.
void show_album_picture(std::string bytes) {
    const uint64_t request = ++latest_picture_request;
    const BackgroundLook look = background_look();
    platform::start_detached_thread([bytes = std::move(bytes), look, request] {
        auto pictures = std::make_shared<AlbumPictures>(prepare_album_pictures(bytes, look));
        run_on_ui_thread([pictures, request] {
            if (request == latest_picture_request) apply_background(std::move(*pictures), 0);
        });
    });
}

AudioEngine::Channel open_url(const std::string& url) { return audio_engine.open_stream({}, {}, url); }

AudioEngine::Channel open_local(const SongRow& song) {
    player_state.source = song.source;
    const AudioEngine::Channel channel = audio_engine.open_stream(song.source);
    TrackTags tags;
    audio_engine.read_id3v1(channel, tags);
    const std::string artist = trim_spaces(tags.artist);
    if (player_state.singer == unknown_artist && !artist.empty()) {
        player_state.singer = artist;
        song_list.set_artist(song.list_id, song.row, artist);
    }
    if (song.album == unknown_album && !tags.album.empty()) song_list.set_album(song.list_id, song.row, tags.album);
    return channel;
}

// An online song's stream is looked up and opened on a worker: the
// companion routines and the network may take many seconds.
bool opens_on_worker(SongSource source) {
    switch (source) {
    case SongSource::P2P:
    case SongSource::QQMusic:
    case SongSource::Kugou:
    case SongSource::DJkk:
    case SongSource::Kuwo:
        return true;
    case SongSource::Local:
        break;
    }
    return false;
}

// The companion routines a worker may ask, copied from the hooks.
struct StreamResolvers {
    std::function<std::string(const std::string&)> kgjx, kg_hashurl, djkk_jx;
};

struct OpenedStream {
    std::string source;  // player_state.source once it is taken
    AudioEngine::Channel channel = 0;
};

std::string ask(const std::function<std::string(const std::string&)>& routine, const std::string& key) {
    return routine ? routine(key) : std::string();
}

// Worker. Nothing when a newer play came while the answer was awaited.
std::optional<OpenedStream> open_kugou(const SongRow& song, const StreamResolvers& resolvers, uint64_t attempt) {
    KugouAnswer answer = read_kugou_answer(ask(resolvers.kgjx, song.source));
    if (superseded(attempt)) return std::nullopt;
    if (!absent_field(answer.picture_url))
        run_on_ui_thread([url = answer.picture_url, singer = song.singer, attempt] { fetch_picture(url, singer, attempt); });
    if (absent_field(answer.stream_url)) answer.stream_url = ask(resolvers.kg_hashurl, song.source);
    if (!absent_field(answer.lyric)) store_lyric_copy(song.title, answer.lyric);
    return OpenedStream{answer.stream_url, open_url(answer.stream_url)};
}

// Worker. Nothing when a newer play came while the answer was awaited.
std::optional<OpenedStream> open_online(const SongRow& song, const StreamResolvers& resolvers, uint64_t attempt) {
    switch (static_cast<SongSource>(song.source_type)) {
    case SongSource::Kugou:
        return open_kugou(song, resolvers, attempt);
    case SongSource::DJkk: {
        const std::string url = ask(resolvers.djkk_jx, song.source);
        if (superseded(attempt)) return std::nullopt;
        return OpenedStream{url, open_url(url)};
    }
    default:
        return OpenedStream{song.source, open_url(song.source)};
    }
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
    const std::vector<std::string_view> fields = split_answer(answer, "|", 3);
    auto field = [&](size_t i) { return i < fields.size() ? std::string(fields[i]) : std::string("0"); };
    return {field(0), field(1), field(2)};
}

std::string duration_mmss(AudioEngine::Channel channel) {
    const int64_t bytes = audio_engine.length_bytes(channel);
    if (bytes <= 0) return format_mmss(-1);
    return format_mmss(audio_engine.bytes_to_seconds(channel, bytes));
}

namespace {

// Steps 4 to 7 of playing a row, once its stream opened or not.
void finish_play(const SongRow& song, AudioEngine::Channel channel) {
    latest_play.state = channel != 0 ? SongState::Playing : SongState::Failed;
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
    if (const PlaybackHooks& hooks = playback_hooks(); hooks.show_badges)
        hooks.show_badges({player_state.bitrate_text, file_type(player_state.source), play_count + "c"});
}

void stream_opened(const SongRow& song, const OpenedStream& opened, uint64_t attempt) {
    if (superseded(attempt)) {  // another row was played meanwhile
        audio_engine.free_stream(opened.channel);
        return;
    }
    player_state.source = opened.source;
    finish_play(song, opened.channel);
}

}  // namespace

void play_song(const SongRow& song) {
    player_state.row = song.row;
    player_state.title = song.title;
    player_state.singer = song.singer;
    player_state.list_id = song.list_id;
    player_state.source_type = song.source_type;

    const PlaybackHooks& hooks = playback_hooks();
    call_if_set(hooks.stop_progress_timer);
    const auto previous = playing_channel();
    audio_engine.stop_and_free(previous);
    audio_engine.free_stream(previous);

    const uint64_t attempt = ++latest_play.number;
    latest_play.state = SongState::Opening;
    ++latest_picture_request;  // a picture still being made ready was for the song before
    const auto source = static_cast<SongSource>(song.source_type);
    if (!opens_on_worker(source)) {
        finish_play(song, source == SongSource::Local ? open_local(song) : 0);
        return;
    }
    if (source == SongSource::Kuwo && !song.note.empty()) fetch_picture(song.note, song.singer, attempt);
    call_if_set(hooks.seek_bar_animation, true);  // shows the song is being looked for
    const StreamResolvers resolvers{hooks.kgjx, hooks.kg_hashurl, hooks.djkk_jx};
    auto opening = std::make_shared<OpeningCount>();
    const bool started = stream_lookups.start([song, resolvers, attempt, opening] {
        if (superseded(attempt)) return;
        if (const std::optional<OpenedStream> opened = open_online(song, resolvers, attempt))
            run_on_ui_thread([song, opened = *opened, attempt, opening] { stream_opened(song, opened, attempt); });
    });
    if (!started) stream_opened(song, {}, attempt);
}

int32_t streams_being_opened() { return streams_opening; }

void fetch_album_picture(int32_t fetch) {
    if (latest_play.state == SongState::Opening || latest_play.state == SongState::Failed) return;
    if (fetch == 1 && album_picture_pending(player_state.singer)) return;
    if (std::optional<std::string> picture = read_album_picture(player_state.singer)) {
        show_album_picture(std::move(*picture));
    } else if (fetch == 1) {
        const bool local = player_state.source_type == static_cast<int32_t>(SongSource::Local);
        if (playback_hooks().kgso_tx)
            playback_hooks().kgso_tx(player_state.singer, local ? player_state.source : std::string(),
                                     platform::utf8_to_gb18030(platform::program_folder().string()));
    } else {
        ++latest_picture_request;
        apply_background({}, 1);
    }
}
