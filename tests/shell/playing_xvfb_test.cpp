// The real player under Xvfb playing a local tone through SDL's disk audio
// driver: a double click on the row plays it (the window title names the
// song, the driver's file carries the tone), the row's play/pause button
// silences it and brings it back, and deleting the playing row stops it.
// The output device stays open throughout, so the file goes on growing while
// nothing plays: with silence.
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

    TempFolder music, audio;
};

}  // namespace

TEST_F(PlayingOnXvfb, ADoubleClickPlaysTheToneItsButtonPausesAndDeletingTheRowStops) {
    for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so"}) copy_in(file);
    const fs::path song = music.path() / "tone.wav";
    std::ofstream(song, std::ios::binary) << tone_wav(44100 * 60, 0.5, 440);
    ASSERT_TRUE(write_song_list_of_one(program.path(), "Tone", song));
    start_player();
    const std::string window = main_window_id();
    ASSERT_FALSE(window.empty());
    const DiskAudio out(audio.path() / "out.raw");
    ASSERT_TRUE(wait_for([&] { return out.size() > 0; })) << "the disk driver never opened";

    // The list at window (5, 120): the group's header (40 px), then row 1.
    ASSERT_TRUE(wait_for([&] { return text_shown(window, 5, 120, 260, 40); })) << "the group never showed";
    ASSERT_TRUE(click_in(window, 100, 140));
    ASSERT_TRUE(wait_for([&] { return text_shown(window, 5, 160, 260, 25); })) << "the row never showed";
    const size_t before = out.size();
    ASSERT_TRUE(x.run("xdotool mousemove --window " + window + " 100 172 click --repeat 2 --delay 80 1"));
    EXPECT_TRUE(wait_for([&] { return window_title(window) == "Tone - Doumi music"; })) << window_title(window);
    EXPECT_TRUE(wait_for([&] { return out.loud_since(before); })) << "the tone never reached the output";

    // The playing row is 59 px high; its play/pause button at list (260..278, 79..102),
    // its delete button at list (235..251, 79..95).
    ASSERT_TRUE(click_in(window, 5 + 269, 120 + 90));
    EXPECT_TRUE(silent_from_now(out)) << "pausing did not silence the output";
    EXPECT_EQ(window_title(window), "Tone - Doumi music") << "the title stays while paused";

    const size_t paused = out.size();
    ASSERT_TRUE(click_in(window, 5 + 269, 120 + 90));
    EXPECT_TRUE(wait_for([&] { return out.loud_since(paused); })) << "play did not resume";

    ASSERT_TRUE(click_in(window, 5 + 243, 120 + 87));
    EXPECT_TRUE(silent_from_now(out)) << "deleting the playing row did not stop it";
}
