#include "playback/play_song.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include "companion/catalogue_service_fixture.h"
#include "platform/audio/loopback_http_server.h"
#include "platform/code_page.h"
#include "platform/file_io.h"
#include "platform/worker_thread.h"
#include "playback/album_cache.h"
#include "playback/album_panel_background.h"
#include "playback/album_picture_fetch.h"
#include "transport_fixture.h"

namespace {

const char* catalogue_json = R"({
  "page_size": 10,
  "songs": [
    {"id": "full", "title": "Full", "artist": "Ann", "album": "X", "hash": "H1", "audio": "wav", "seconds": 3,
     "lyric": ["[00:01.00]one", "[00:02.00]two"]},
    {"id": "bare", "title": "Bare", "artist": "Bob", "album": "X", "hash": "H2", "audio": "wav", "seconds": 3,
     "picture": false, "kugou_url": false},
    {"id": "dj", "title": "Dj", "artist": "Cy", "album": "X", "djkk_id": "77", "audio": "wav", "seconds": 3}
  ]
})";

class PlaySong : public TransportFixture {
protected:
    void SetUp() override {
        TransportFixture::SetUp();
        ASSERT_NE(service.port(), 0);
        PlaybackHooks hooks = recording_hooks();
        auto route = [this](const std::string& routine, const std::string& key) {
            return [this, routine, key](const std::string& value) {
                log.push_back(routine + ":" + value);
                return service.get("/" + routine + "?" + key + "=" + value).body;
            };
        };
        hooks.kgjx = route("kgjx", "hash");
        hooks.kg_hashurl = route("kg_hashurl", "hash");
        hooks.djkk_jx = route("djkk_jx", "id");
        hooks.kgso_tx = [this](const std::string& singer, const std::string& song, const std::string&) {
            log.push_back("kgso_tx:" + singer + ":" + song);
        };
        install_playback_hooks(std::move(hooks));
    }
    void TearDown() override {
        run_queue_until([] { return streams_being_opened() == 0; });
        run_queue_until([] { return !album_picture_pending("Ann") && !album_picture_pending("Kw"); });
        platform::wait_for_detached_threads(std::chrono::seconds(20));  // pictures being made ready
        run_queue_until([] { return false; }, 0);
        install_background_hooks({});
        set_picture_fetch_limits({});
        TransportFixture::TearDown();
    }

    // Plays the row (an online one opens on a worker) and answers whether a stream opened.
    bool play(int32_t row) {
        play_song(read_song_row(group, row));
        EXPECT_TRUE(run_queue_until([] { return streams_being_opened() == 0; }));
        return audio_engine.activity(static_cast<AudioEngine::Channel>(player_state.channel)) == 1 &&
               song_list.playing_song() == row;
    }
    bool failed(int32_t row) const { return song_list.song_number(group, "cw", row) != 0; }
    std::string url(const std::string& path) const { return service.base_url() + path; }
    // `hops` redirects in a row on the service, the last to `to` (no "&", "=" or "%" in it).
    std::string redirect(int hops, const std::string& to) const {
        return url("/redirect?hops=" + std::to_string(hops) + "&to=" + to);
    }
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    catalogue_test::CatalogueService service{{.data_json = catalogue_json}};
    std::vector<std::string> log;
};

TEST_F(PlaySong, LocalFilePlays) {
    const std::string path = wav_file("a.wav", 3);
    EXPECT_TRUE(play(add_row("A", path, 1)));
    EXPECT_EQ(player_state.source, path);
    EXPECT_EQ(player_state.duration_text, "00:03");
    EXPECT_EQ(current_length_bytes, 3 * 8000 * 2);
    EXPECT_EQ(shown.badges[1], "wav");
    EXPECT_EQ(shown.badges[2], "0c");
    EXPECT_TRUE(shown.balloons.empty());
}

TEST_F(PlaySong, AMissingLocalFileFailsWithoutABalloon) {
    const int32_t row = add_row("Gone", (temp.path() / "gone.wav").string(), 1);
    EXPECT_FALSE(play(row));
    EXPECT_TRUE(shown.balloons.empty());
    EXPECT_FALSE(shown.playing);
    EXPECT_EQ(shown.calls.back(), "timer off") << "stopped";
    EXPECT_EQ(player_state.duration_text, "00:00");
    EXPECT_EQ(player_state.bitrate_text, "0");
    const auto log_file = platform::read_file(temp.path() / "Bin" / "config" / "BUG.log");
    ASSERT_TRUE(log_file);
    EXPECT_NE(log_file->find("Play=NO,ID:Gone"), std::string::npos);
}

TEST_F(PlaySong, AnUnknownSingerBecomesTheTagsArtist) {
    std::string tag(128, '\0');
    tag.replace(0, 3, "TAG");
    tag.replace(33, 5, " Abc ");
    tag.replace(63, 3, "Alb");
    const int32_t row = add_row("T", wav_file("t.wav", 1, tag), 1, platform::utf8_to_gb18030("未知歌手"));
    EXPECT_TRUE(play(row));
    EXPECT_EQ(player_state.singer, "Abc");
}

TEST_F(PlaySong, BySource) {
    struct Row {
        const char* rule;
        int32_t kind;
        std::string source;
        std::string note;
        bool plays;
        std::vector<std::string> asked;
    };
    const Row rows[] = {
        {"kugou: picture, stream and lyric in one answer", 3, "H1", "", true, {"kgjx:H1"}},
        {"kugou: stream field 0 asks kg_hashurl", 3, "H2", "", true, {"kgjx:H2", "kg_hashurl:H2"}},
        {"kugou: an unknown hash answers 0|0|0", 3, "NOPE", "", false, {"kgjx:NOPE", "kg_hashurl:NOPE"}},
        {"djkk: the id resolves", 4, "77", "", true, {"djkk_jx:77"}},
        {"p2p: the URL as it is", 2, url("/media/full.wav"), "", true, {}},
        {"qq music", 5, url("/media/bare.wav"), "", true, {}},
        {"a file: URL opens nothing", 2, "file:///etc/passwd", "", false, {}},
        {"a concat: URL opens nothing", 5, "concat:/etc/passwd|/etc/hosts", "", false, {}},
        {"kind 9 opens nothing", 9, url("/media/full.wav"), "", false, {}},
    };
    for (const Row& r : rows) {
        log.clear();
        shown.balloons.clear();
        const int32_t row = add_row(r.rule, r.source, r.kind, "Nobody", r.note);
        EXPECT_EQ(play(row), r.plays) << r.rule;
        EXPECT_EQ(failed(row), !r.plays) << r.rule;
        EXPECT_EQ(shown.balloons.size(), r.plays ? 0u : 1u) << r.rule;
        for (const std::string& line : r.asked) EXPECT_TRUE(logged(line)) << r.rule << ": " << line;
    }
    EXPECT_EQ(shown.balloons.empty(), false);
}

// The tests below wait for the picture workers.
using ThreadedPictureFetch = PlaySong;

TEST_F(ThreadedPictureFetch, KugouStoresItsLyricAndPicture) {
    EXPECT_TRUE(play(add_row("Full", "H1", 3, "Ann")));
    const auto lyric = platform::read_file(temp.path() / "Lrc" / "Full.lrc");
    ASSERT_TRUE(lyric);
    EXPECT_EQ(*lyric, "[00:01.00]one\r\n[00:02.00]two");
    EXPECT_FALSE(logged("kgso_tx:Ann:")) << "no companion picture while the fetch is pending or once it stored one";
    ASSERT_TRUE(run_queue_until([] { return !album_picture_pending("Ann"); }));
    EXPECT_TRUE(read_album_picture("Ann"));
    EXPECT_FALSE(logged("kgso_tx:Ann:"));
}

TEST_F(PlaySong, ABareKugouAnswerTouchesNoFolder) {
    EXPECT_TRUE(play(add_row("Bare", "H2", 3, "Bob")));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "Lrc"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "Album"));
    EXPECT_TRUE(logged("kgso_tx:Bob:")) << "nothing cached, nothing fetched: the companion is asked";
}

TEST_F(ThreadedPictureFetch, KuwoStoresItsPictureThoughTheStreamFails) {
    const int32_t row = add_row("Kw", url("/media/none.wav"), 6, "Kw", url("/picture/full.png"));
    EXPECT_FALSE(play(row));
    ASSERT_TRUE(run_queue_until([] { return !album_picture_pending("Kw"); }));
    EXPECT_TRUE(read_album_picture("Kw"));
}

TEST_F(ThreadedPictureFetch, PicturesThatFailStoreNothing) {
    struct Row {
        const char* rule;
        std::string fault;  // for the picture route
        PictureFetchLimits limits;
        std::string url;
    };
    PictureFetchLimits quick;
    quick.total = std::chrono::milliseconds(500);
    PictureFetchLimits small;
    small.max_bytes = 2000;
    const Row rows[] = {
        {"too slow", "route=picture&delay_ms=3000", quick, url("/picture/full.png")},
        {"larger than allowed", "", small, url("/picture/full.png")},
        {"an error status", "route=picture&status=500", {}, url("/picture/full.png")},
        {"no picture", "", {}, url("/picture/bare.png")},
        {"not http", "", {}, "file:///etc/passwd"},
        {"six redirects", "", {}, redirect(6, url("/picture/full.png"))},
        {"a redirect to file:", "", {}, redirect(1, "file:///etc/passwd")},
        {"a redirect to ftp:", "", {}, redirect(2, "ftp://127.0.0.1/full.png")},
    };
    for (const Row& r : rows) {
        service.clear_faults();
        if (!r.fault.empty()) {
            ASSERT_TRUE(service.add_fault(r.fault)) << r.rule;
        }
        set_picture_fetch_limits(r.limits);
        log.clear();
        play(add_row(r.rule, url("/media/full.wav"), 6, "Kw", r.url));
        ASSERT_TRUE(run_queue_until([] { return !album_picture_pending("Kw"); })) << r.rule;
        EXPECT_FALSE(read_album_picture("Kw")) << r.rule;
        EXPECT_TRUE(logged("kgso_tx:Kw:")) << r.rule << ": the companion is asked once nothing came";
    }
}

TEST_F(ThreadedPictureFetch, FiveRedirectsAreFollowedToThePicture) {
    play(add_row("Kw", url("/media/full.wav"), 6, "Kw", redirect(5, url("/picture/full.png"))));
    ASSERT_TRUE(run_queue_until([] { return !album_picture_pending("Kw"); }));
    const std::optional<std::string> stored = read_album_picture("Kw");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, service.get("/picture/full.png").body);
    EXPECT_FALSE(logged("kgso_tx:Kw:"));
}

TEST_F(ThreadedPictureFetch, APictureHeldOnTheWireNeverHoldsTheLoop) {
    // The picture's body waits until the test lets it go, after play_song has returned.
    audio_test::LoopbackHttpServer held(service.get("/picture/full.png").body, 0);
    play(add_row("Kw", url("/media/full.wav"), 6, "Kw", held.url("/full.png")));
    EXPECT_TRUE(album_picture_pending("Kw"));
    EXPECT_FALSE(logged("kgso_tx:Kw:"));
    held.release();
    ASSERT_TRUE(run_queue_until([] { return !album_picture_pending("Kw"); }));
    EXPECT_TRUE(read_album_picture("Kw"));
    EXPECT_FALSE(logged("kgso_tx:Kw:"));
}

TEST_F(ThreadedPictureFetch, APictureForASingerNoLongerPlayingIsOnlyStored) {
    ASSERT_TRUE(service.add_fault("route=picture&delay_ms=300"));
    play(add_row("Kw", url("/media/full.wav"), 6, "Kw", url("/picture/full.png")));
    play(add_row("Other", wav_file("o.wav", 2), 1, "Other"));
    log.clear();
    ASSERT_TRUE(run_queue_until([] { return !album_picture_pending("Kw"); }));
    EXPECT_TRUE(read_album_picture("Kw"));
    EXPECT_EQ(player_state.singer, "Other");
    EXPECT_TRUE(log.empty());
}

// A companion routine that answers only once the test lets it.
class HeldRoutine {
public:
    std::function<std::string(const std::string&)> wrap(std::function<std::string(const std::string&)> routine) {
        return [released = released_, routine](const std::string& key) {
            released.wait();
            return routine(key);
        };
    }
    void release() { release_.set_value(); }

private:
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
};

// The tests below wait for the workers that open streams.
using ThreadedSongOpening = PlaySong;

TEST_F(ThreadedSongOpening, AnOnlineSongIsLookedUpAndOpenedOffTheUiThread) {
    HeldRoutine held;
    PlaybackHooks hooks = playback_hooks();
    hooks.kgjx = held.wrap(hooks.kgjx);
    hooks.seek_bar_animation = [this](bool on) { shown.calls.emplace_back(on ? "loading on" : "loading off"); };
    install_playback_hooks(std::move(hooks));
    const int32_t row = add_row("Full", "H1", 3, "Ann");

    play_song(read_song_row(group, row));  // returns while kgjx waits
    EXPECT_EQ(streams_being_opened(), 1);
    EXPECT_EQ(shown.calls.back(), "loading on") << "the seek bar shows the song is being looked for";
    EXPECT_EQ(player_state.title, "Full");
    EXPECT_NE(song_list.playing_song(), row);
    EXPECT_FALSE(failed(row));
    bool answered = false;
    std::thread([&] { run_on_ui_thread([&] { answered = true; }); }).join();
    EXPECT_TRUE(run_queue_until([&] { return answered; })) << "the UI loop goes on meanwhile";

    held.release();
    ASSERT_TRUE(run_queue_until([] { return streams_being_opened() == 0; }));
    EXPECT_EQ(song_list.playing_song(), row);
    EXPECT_EQ(audio_engine.activity(channel()), 1);
    EXPECT_EQ(player_state.source, url("/media/full.wav"));
    EXPECT_EQ(shown.badges[1], "wav");
}

TEST_F(ThreadedSongOpening, ARowPlayedWhileAnotherOpensWinsAndTheOlderAnswerIsDropped) {
    HeldRoutine held;
    PlaybackHooks hooks = playback_hooks();
    hooks.djkk_jx = held.wrap(hooks.djkk_jx);
    install_playback_hooks(std::move(hooks));
    const int32_t slow = add_row("Dj", "77", 4, "Cy");
    const int32_t local = add_row("Here", wav_file("here.wav", 2), 1, "Me");

    play_song(read_song_row(group, slow));
    play_song(read_song_row(group, local));
    EXPECT_EQ(song_list.playing_song(), local) << "not held by the song still being looked up";
    const auto playing = channel();
    held.release();
    ASSERT_TRUE(run_queue_until([] { return streams_being_opened() == 0; }));
    EXPECT_EQ(channel(), playing);
    EXPECT_EQ(audio_engine.activity(playing), 1);
    EXPECT_EQ(song_list.playing_song(), local);
    EXPECT_EQ(player_state.title, "Here");
    EXPECT_EQ(player_state.source, wav_file("here.wav", 2));
    EXPECT_FALSE(failed(slow));
}

TEST_F(ThreadedSongOpening, QuickPlaysAreLookedUpOneAtATimeAndTheNewestReplacesTheOneWaiting) {
    HeldRoutine held;
    std::atomic<int> asking{0}, most_asking{0};
    PlaybackHooks hooks = playback_hooks();
    hooks.kgjx = [&, routine = held.wrap(hooks.kgjx)](const std::string& hash) {
        const int now = ++asking;
        for (int most = most_asking; now > most && !most_asking.compare_exchange_weak(most, now);) {
        }
        std::string answer = routine(hash);
        --asking;
        return answer;
    };
    install_playback_hooks(std::move(hooks));
    const int32_t first = add_row("Full", "H1", 3, "Ann");
    const int32_t between = add_row("Bare", "H2", 3, "Bob");
    const int32_t last = add_row("Again", "H1", 3, "Ann");

    for (const int32_t row : {first, between, last}) play_song(read_song_row(group, row));
    EXPECT_LE(streams_being_opened(), 2) << "the lookup running and the newest play";
    held.release();
    ASSERT_TRUE(run_queue_until([] { return streams_being_opened() == 0; }));
    EXPECT_EQ(most_asking, 1);
    EXPECT_FALSE(logged("kgjx:H2")) << "replaced while it waited";
    EXPECT_EQ(song_list.playing_song(), last);
    EXPECT_EQ(player_state.title, "Again");
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "Lrc" / "Again.lrc"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "Lrc" / "Full.lrc")) << "an answer for an older play is not stored";
    EXPECT_FALSE(failed(first));
    EXPECT_FALSE(failed(between));
}

// Only the song that plays shows a picture.
TEST_F(ThreadedPictureFetch, AFailedSongShowsNoPictureAndAsksForNone) {
    struct Row {
        const char* rule;
        std::string picture_url;
        bool stored;
    };
    const Row rows[] = {
        {"its picture arrives after the failure", url("/picture/full.png"), true},
        {"its picture fails too", url("/picture/bare.png"), false},
    };
    int covers = 0;
    BackgroundHooks hooks;
    hooks.set_list_cover = [&](std::shared_ptr<const Image>) { ++covers; };
    install_background_hooks(std::move(hooks));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rule);
        std::filesystem::remove_all(temp.path() / "Album");
        log.clear();
        ASSERT_TRUE(service.add_fault("route=picture&delay_ms=200&times=1"));
        EXPECT_FALSE(play(add_row("Kw", url("/media/none.wav"), 6, "Kw", r.picture_url)));
        ASSERT_TRUE(run_queue_until([] { return !album_picture_pending("Kw"); }));
        EXPECT_EQ(read_album_picture("Kw").has_value(), r.stored);
        fetch_album_picture(0);  // the companion's "picture stored" notice
        platform::wait_for_detached_threads(std::chrono::seconds(20));
        run_queue_until([] { return false; }, 0);
        EXPECT_EQ(covers, 0);
        EXPECT_FALSE(logged("kgso_tx:Kw:"));
    }
}

TEST_F(ThreadedPictureFetch, TheCachedPictureReachesTheUiThreadDecodedAtItsSizes) {
    constexpr uint32_t red = 0xFFFF0000;
    Image picture(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) picture.set_straight_pixel(x, y, red);
    ASSERT_TRUE(store_album_picture("Me", image_to_bytes(&picture)));
    std::shared_ptr<const Image> cover;
    BackgroundHooks hooks;
    hooks.set_list_cover = [&](std::shared_ptr<const Image> given) { cover = std::move(given); };
    install_background_hooks(std::move(hooks));

    play_song(read_song_row(group, add_row("Here", wav_file("here.wav", 2), 1, "Me")));
    EXPECT_FALSE(cover) << "play_song returned before the picture was decoded";
    ASSERT_TRUE(run_queue_until([&] { return cover != nullptr; }));
    EXPECT_EQ(cover->width(), list_cover_side);
    EXPECT_EQ(cover->height(), list_cover_side);
    EXPECT_EQ(cover->straight_pixel(29, 29), red);
    ASSERT_TRUE(shown_panel_pictures().cover);
    EXPECT_EQ(shown_panel_pictures().cover->width(), panel_cover_w);
    EXPECT_EQ(shown_panel_pictures().cover->height(), panel_cover_h);
}

TEST(DurationText, UnknownLengthsAreZero) { EXPECT_EQ(duration_mmss(0), "00:00"); }

TEST(KugouAnswer, SplitsAtBarsOnly) {
    const KugouAnswer full = read_kugou_answer("p|s|[00:01]a\r\n[00:02]b");
    EXPECT_EQ(full.picture_url, "p");
    EXPECT_EQ(full.stream_url, "s");
    EXPECT_EQ(full.lyric, "[00:01]a\r\n[00:02]b");
    const KugouAnswer one = read_kugou_answer("p");
    EXPECT_EQ(one.stream_url, "0");
    EXPECT_EQ(one.lyric, "0");
    EXPECT_EQ(read_kugou_answer("").picture_url, "0");
}

// The catalogue library lets answers of 16 MiB through: here all but the
// three fields lie on a page the process may not read.
TEST(KugouAnswer, TheTextAfterTheThirdFieldIsNotRead) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    char* unreadable = static_cast<char*>(pages) + page;
    ASSERT_EQ(mprotect(unreadable, page, PROT_NONE), 0);
    const std::string_view fields = "p|s|[00:01]a|";
    char* answer = unreadable - fields.size();
    std::memcpy(answer, fields.data(), fields.size());

    const KugouAnswer read = read_kugou_answer(std::string_view(answer, size_t{16} << 20));
    EXPECT_EQ(read.picture_url, "p");
    EXPECT_EQ(read.stream_url, "s");
    EXPECT_EQ(read.lyric, "[00:01]a");
    munmap(pages, 2 * page);
}

}  // namespace
