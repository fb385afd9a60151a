// The real player under Xvfb playing a local tone through SDL's disk audio
// driver: a double click on the row plays it (the window title names the
// song, the driver's file carries the tone), the row's play/pause button
// silences it and brings it back, and deleting the playing row stops it.
// The bottom bar's play/pause button shows the pause picture only while the
// song plays.
// At rest the player opens no output device: the driver's file comes with the
// first song. Run from a folder named in Chinese, a MIDI song plays through
// the plug-in and the download window lists the song folder.
#include "playback/test_tones.h"
#include "song_list_file.h"

#include "player_on_xvfb.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The file SDL's disk driver writes: 32-bit float samples, read as they come.
class DiskAudio {
public:
    explicit DiskAudio(fs::path file) : file_(std::move(file)) {}

    bool opened() const { return fs::exists(file_); }

    size_t size() const {
        std::error_code ignored;
        const auto bytes = fs::file_size(file_, ignored);
        return ignored ? 0 : static_cast<size_t>(bytes) / 4 * 4;
    }
    // Whether any sample in [from, size()) is louder than -40 dB.
    bool loud_since(size_t from) const {
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::vector<char> bytes(1 << 16);
        while (in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || in.gcount() > 0) {
            const size_t got = static_cast<size_t>(in.gcount()) / 4 * 4;
            for (size_t at = 0; at < got; at += 4) {
                float sample = 0;
                std::memcpy(&sample, bytes.data() + at, 4);
                if (std::fabs(sample) > 0.01f) return true;
            }
        }
        return false;
    }

private:
    fs::path file_;
};

// A second of the driver's output: 44.1 kHz, two channels of floats.
constexpr size_t one_second = 44100 * 2 * 4;

class PlayingOnXvfb : public PlayerOnXvfb {
protected:
    void SetUp() override {
        PlayerOnXvfb::SetUp();
        if (IsSkipped()) return;
        environment_overrides = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (audio.path() / "out.raw").string()};
    }

    // Whether text (pixels whose brightest channel passes 0xB0) shows in the
    // `width` x `height` box at (left, top) of the window's client area.
    bool text_shown(const std::string& window, int left, int top, int width, int height) {
        const auto [window_x, window_y] = window_origin(window);
        int w = 0, h = 0;
        const std::vector<uint32_t> shown = x.screen(w, h);
        int bright = 0;
        for (int y = window_y + top; y < std::min(window_y + top + height, h); ++y)
            for (int x_ = window_x + left; x_ < std::min(window_x + left + width, w); ++x_) {
                const uint32_t p = shown[size_t(y) * w + x_];
                bright += std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) > 0xB0;
            }
        return bright > 20;
    }

    // The play/pause button of the bottom bar: 30 x 30 at (95, 584) of the window.
    std::vector<uint32_t> play_button(const std::string& window) {
        const auto [window_x, window_y] = window_origin(window);
        int w = 0, h = 0;
        const std::vector<uint32_t> shown = x.screen(w, h);
        std::vector<uint32_t> pixels;
        for (int y = window_y + 584; y < std::min(window_y + 614, h); ++y)
            for (int x_ = window_x + 95; x_ < std::min(window_x + 125, w); ++x_)
                pixels.push_back(shown[size_t(y) * w + x_]);
        return pixels;
    }
    // A picture, not the bar's plain fill: its brightest and darkest pixels lie apart.
    static bool shows_a_picture(const std::vector<uint32_t>& pixels) {
        int low = 255, high = 0;
        for (uint32_t p : pixels) {
            const int brightest = static_cast<int>(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
            low = std::min(low, brightest), high = std::max(high, brightest);
        }
        return high - low > 60;
    }

    // Waits until the output has gone on for a second or more with nothing
    // loud in it: what was mixed ahead of the click may still be written first.
    bool silent_from_now(const DiskAudio& out) {
        size_t settled = 0;
        return wait_for([&] {
            const size_t now = out.size();
            if (settled == 0 || out.loud_since(settled)) settled = now;
            return now >= settled + one_second && !out.loud_since(settled);
        });
    }

    // Starts the player with `song` as the list's one row titled `title` and
    // opens its group so the row shows. The main window, or empty when it never showed.
    std::string show_the_one_song(const std::string& title, const fs::path& song, const DiskAudio& out) {
        if (!write_song_list_of_one(program_folder, title, song)) return {};
        start_player();
        const std::string window = main_window_id();
        if (window.empty()) return {};
        // The list at window (5, 120): the group's header (40 px), then row 1.
        EXPECT_TRUE(wait_for([&] { return text_shown(window, 5, 120, 260, 40); })) << "the group never showed";
        EXPECT_TRUE(click_in(window, 100, 140));
        EXPECT_TRUE(wait_for([&] { return text_shown(window, 5, 160, 260, 25); })) << "the row never showed";
        EXPECT_FALSE(out.opened()) << "the output device opened before any song played";
        return window;
    }

    // A double click on the shown row plays it: the window title names it and
    // its sound reaches the output.
    void double_click_the_row(const std::string& window, const std::string& title, const DiskAudio& out) {
        const size_t before = out.size();
        EXPECT_TRUE(x.run("xdotool mousemove --window " + window + " 100 172 click --repeat 2 --delay 80 1"));
        EXPECT_TRUE(wait_for([&] { return window_title(window) == title + " - Doumi music"; })) << window_title(window);
        EXPECT_TRUE(wait_for([&] { return out.loud_since(before); })) << title << " never reached the output";
    }

    TempFolder music, audio;
};

// One note held for half a minute, at 480 ticks a quarter and 120 bpm.
std::string held_note_midi() {
    const std::string track = std::string("\x00\xFF\x51\x03\x07\xA1\x20", 7)  // 500000 us a quarter
                              + std::string("\x00\xC0\x00", 3)                  // piano
                              + std::string("\x00\x90\x3C\x64", 4)              // note on
                              + std::string("\x81\xE1\x00\x80\x3C\x40", 6)      // +28800 ticks: note off
                              + std::string("\x00\xFF\x2F\x00", 4);
    std::string file = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0", 14) + "MTrk";
    for (int shift : {24, 16, 8, 0}) file.push_back(static_cast<char>((track.size() >> shift) & 0xFF));
    return file + track;
}

}  // namespace

TEST_F(PlayingOnXvfb, ADoubleClickPlaysTheToneItsButtonPausesAndDeletingTheRowStops) {
    for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so"}) copy_in(file);
    const fs::path song = music.path() / "tone.wav";
    std::ofstream(song, std::ios::binary) << tone_wav(44100 * 60, 0.5, 440);
    const DiskAudio out(audio.path() / "out.raw");
    const std::string window = show_the_one_song("Tone", song, out);
    ASSERT_FALSE(window.empty());
    const std::vector<uint32_t> play_picture = play_button(window);
    EXPECT_TRUE(shows_a_picture(play_picture)) << "the play button before any song";
    double_click_the_row(window, "Tone", out);
    EXPECT_TRUE(wait_for([&] {
        const std::vector<uint32_t> shown = play_button(window);
        return shown != play_picture && shows_a_picture(shown);
    })) << "the pause picture while playing";

    // The playing row is 59 px high; its play/pause button at list (260..278, 79..102),
    // its delete button at list (235..251, 79..95).
    ASSERT_TRUE(click_in(window, 5 + 269, 120 + 90));
    EXPECT_TRUE(silent_from_now(out)) << "pausing did not silence the output";
    EXPECT_EQ(window_title(window), "Tone - Doumi music") << "the title stays while paused";
    EXPECT_TRUE(wait_for([&] { return play_button(window) == play_picture; })) << "the play picture while paused";

    const size_t paused = out.size();
    ASSERT_TRUE(click_in(window, 5 + 269, 120 + 90));
    EXPECT_TRUE(wait_for([&] { return out.loud_since(paused); })) << "play did not resume";

    ASSERT_TRUE(click_in(window, 5 + 243, 120 + 87));
    EXPECT_TRUE(silent_from_now(out)) << "deleting the playing row did not stop it";
}

// A program folder named in Chinese: the MIDI plug-in loads from it and the
// download window lists what its song folder holds.
TEST_F(PlayingOnXvfb, FromAFolderNamedInChineseAMidiSongPlaysAndTheDownloadsAreListed) {
    program_folder = program.path() / "播放器";
    fs::copy(built, program_folder, fs::copy_options::recursive);
    fs::create_directories(program_folder / "song");
    std::ofstream(program_folder / "song" / "下载的歌.mp3") << "x";
    std::ofstream(program_folder / "song" / "另一首.mp3") << "xy";
    const fs::path song = music.path() / "note.mid";
    std::ofstream(song, std::ios::binary) << held_note_midi();
    const DiskAudio out(audio.path() / "out.raw");
    const std::string window = show_the_one_song("Note", song, out);
    ASSERT_FALSE(window.empty());
    double_click_the_row(window, "Note", out);

    // The fifth tab of the left panel, at window (235..265, 85..115), opens the downloads.
    ASSERT_TRUE(click_in(window, 250, 100));
    std::string downloads;
    ASSERT_TRUE(wait_for([&] { return !(downloads = shown_window_titled("下载管理")).empty(); }))
        << "no download window";
    // A 26 px row for each file in the folder under 130 px of frame; an empty
    // folder shows one row saying so.
    EXPECT_EQ(window_geometry(downloads).height, 130 + 2 * 26) << "the song folder's files are not listed";
}
