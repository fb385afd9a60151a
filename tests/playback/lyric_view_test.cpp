// The lyric view on a playing WAV (null output, manual clock) in a headless
// window, its lyric beside the song.
#include "playback/lyric_view.h"

#include <cmath>
#include <fstream>

#include "library/player_state.h"
#include "platform/code_page.h"
#include "platform/program_path.h"
#include "playback/lyric_file.h"
#include "playback/test_tones.h"
#include "temp_folder.h"
#include "widgets/control_host.h"

namespace fs = std::filesystem;

namespace {

// Twenty lines two seconds apart from 1 s on: "line 1" at 1 s ... "line 20" at 39 s.
std::string twenty_lines() {
    std::string lrc = "[ti:Test]\n";
    for (int i = 0; i < 20; ++i) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "[%02d:%02d.00]", (1 + 2 * i) / 60, (1 + 2 * i) % 60);
        lrc += tag + std::string("line ") + std::to_string(i + 1) + "\r\n";
    }
    return lrc;
}

bool yellow(uint32_t p) { return (p >> 16 & 255) > 200 && (p >> 8 & 255) > 200 && (p & 255) < 80; }

class LyricViewTest : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        platform::set_program_folder(program.path());
        audio_engine.use_manual_clock(true);
        audio_engine.init(0);  // false when an earlier test of this process did it
        ASSERT_TRUE(audio_engine.system().has_null_output());
        const fs::path song = songs.path() / "歌.wav";
        std::ofstream(song, std::ios::binary) << silent_wav(45);
        std::ofstream(songs.path() / "歌.lrc", std::ios::binary) << twenty_lines();
        saved = player_state;
        player_state.source = platform::utf8_to_gb18030(song.string());
        player_state.source_type = static_cast<int32_t>(SongSource::Local);
        player_state.title = platform::utf8_to_gb18030("歌");
        channel = audio_engine.open_stream(player_state.source);
        ASSERT_NE(channel, 0u);
        player_state.channel = static_cast<int32_t>(channel);
        ASSERT_TRUE(audio_engine.play(channel));
        ASSERT_TRUE(
            lyric_view.create(window.handle(), {0, 0, 400, 300}, platform::utf8_to_gb18030("Doumi 钟情每一刻原滋味~")));
    }
    void TearDown() override {
        lyric_view.destroy();
        audio_engine.stop_and_free(channel);
        audio_engine.shutdown();
        audio_engine.use_manual_clock(false);
        player_state = saved;
        platform::set_program_folder({});
        ControlHost::TearDown();
    }

    // The song plays `ms` further, then one poll tick runs.
    void play_for(uint32_t ms) {
        audio_engine.system().advance_ms(ms);
        screen->run_for(LyricView::poll_interval_ms);
    }
    double heard_seconds() { return audio_engine.bytes_to_seconds(channel, audio_engine.position_bytes(channel)); }

    // The brightest red channel in rows [top, top + 30) of the view.
    int brightest_red(int top) {
        int best = 0;
        for (int y = std::max(top, 0); y < std::min(top + 30, 300); ++y)
            for (int x = 0; x < 400; ++x) best = std::max(best, static_cast<int>(composed_pixel(x, y) >> 16 & 255));
        return best;
    }
    int yellow_pixels(int top, int bottom) {
        int count = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, 300); ++y)
            for (int x = 0; x < 400; ++x) count += yellow(composed_pixel(x, y)) ? 1 : 0;
        return count;
    }
    int row_top(int i) { return 150 + (i - 1) * 30 - lyric_view.scroll_px(); }

    TempFolder program;
    TempFolder songs;
    PlayerState saved;
    AudioEngine::Channel channel = 0;
};

TEST_F(LyricViewTest, BeforeAnySongOnlyTheHintAt170) {
    EXPECT_EQ(brightest_red(20), 0);
    EXPECT_EQ(brightest_red(110), 0);
    EXPECT_GT(brightest_red(170), 120) << "white hint text over the green window";
    EXPECT_EQ(brightest_red(200), 0);
}

TEST_F(LyricViewTest, AViewMadeAgainStartsAtTheTopAndPaintsItsFirstPoll) {
    load_lyric_file();
    play_for(15250);
    ASSERT_EQ(lyric_view.current_index(), 8);
    lyric_view.destroy();
    ASSERT_TRUE(lyric_view.create(window.handle(), {0, 0, 400, 300}, ""));
    EXPECT_EQ(lyric_view.scroll_px(), 0);
    EXPECT_EQ(lyric_view.current_index(), 0);
    EXPECT_EQ(lyric_view.pointer_state(), LyricView::Outside);
    load_lyric_file();
    play_for(0);
    EXPECT_GT(yellow_pixels(row_top(8), row_top(8) + 30), 20) << "the current line painted";
}

TEST_F(LyricViewTest, IdleTextsOfASongNeverPlayed) {
    lyric_view.show_idle_texts(platform::utf8_to_gb18030("专辑"), "3", "");
    EXPECT_EQ(lyric_view.idle_text(1).to_utf16(), u"专辑");
    EXPECT_EQ(lyric_view.idle_text(2).to_utf16(), u"播放：3次");
    EXPECT_EQ(lyric_view.idle_text(3).to_utf16(), u"上次播放：从未播放过");
    EXPECT_EQ(lyric_view.idle_text(4).to_utf16(), u"(⊙o⊙) 单击右键可以搜索哦");
    EXPECT_GT(brightest_red(20), 120) << "the album";
    EXPECT_GT(brightest_red(120), 120);
}

TEST_F(LyricViewTest, TheCurrentLineIsYellowAtTheReadingLineAndTheEdgesFade) {
    load_lyric_file();
    ASSERT_EQ(lyric_view.lines().size(), 20u);
    play_for(15250);  // 15.5 s with the look-ahead: line 8 (15 s) a quarter of the way to line 9
    EXPECT_EQ(lyric_view.current_index(), 8);
    EXPECT_EQ(lyric_view.scroll_px(), 247);
    EXPECT_NEAR(row_top(8), 120, 10) << "at the reading line";
    EXPECT_GT(yellow_pixels(row_top(8), row_top(8) + 30), 20);
    EXPECT_EQ(yellow_pixels(0, row_top(8)) + yellow_pixels(row_top(9), 300), 0);
    EXPECT_GT(brightest_red(row_top(10)), 200) << "white inside the band";
    EXPECT_LT(brightest_red(row_top(5)), 100) << "alpha 80 near the top";
    EXPECT_LT(brightest_red(row_top(4)), 40) << "alpha 20 at the top";
    EXPECT_LT(brightest_red(row_top(13)), 70) << "alpha 50 near the bottom";

    const LyricView::LyricMoment moment = lyric_view.current_lyric_lines();
    EXPECT_EQ(moment.current.text.to_utf16(), u"line 8");
    EXPECT_EQ(moment.next.text.to_utf16(), u"line 9");
    EXPECT_EQ(moment.position_ms, 15500);
    EXPECT_FLOAT_EQ(moment.progress, 0.25f);
    EXPECT_EQ(moment.odd, 0);
}

// As "歌词-重新载入" or a lyric search does: the lines cleared, then read again.
TEST_F(LyricViewTest, ALyricLoadedAgainShowsTheLineOfThePosition) {
    struct Case {
        const char* situation;
        uint32_t played_ms;
        bool paused;
        int32_t line;
    };
    const Case cases[] = {
        {"past the last line: the last line", 40750, false, 20},
        {"paused at a line: that line", 15250, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        audio_engine.set_position(channel, 0);
        load_lyric_file();
        play_for(c.played_ms);
        if (c.paused) audio_engine.pause(channel);
        play_for(0);
        ASSERT_EQ(lyric_view.current_index(), c.line);
        load_lyric_file();
        screen->run_for(10 * LyricView::poll_interval_ms);
        EXPECT_GT(yellow_pixels(row_top(c.line), row_top(c.line) + 30), 20) << "the line shown as the current one";
        audio_engine.play(channel, 0);
    }
}

TEST_F(LyricViewTest, ATickThatChangesNothingDoesNotPaint) {
    load_lyric_file();
    play_for(15250);
    audio_engine.pause(channel);
    screen->run_for(LyricView::poll_interval_ms);
    screen->clear_captures();
    screen->run_for(20 * LyricView::poll_interval_ms);
    EXPECT_TRUE(screen->captures().empty());
    audio_engine.play(channel, 0);
    play_for(100);  // the column moves 1.5 pixels
    EXPECT_FALSE(screen->captures().empty());
}

TEST_F(LyricViewTest, TheIntroWaitsWithLineOneAtTheReadingLine) {
    load_lyric_file();
    play_for(300);
    EXPECT_EQ(lyric_view.current_index(), 0);
    EXPECT_EQ(lyric_view.scroll_px(), 30);
    EXPECT_EQ(yellow_pixels(0, 300), 0);
}

TEST_F(LyricViewTest, DraggingSeeksToTheTimeUnderTheReadingLine) {
    load_lyric_file();
    play_for(15250);
    audio_engine.pause(channel);
    move_to(200, 150);
    press();
    EXPECT_EQ(lyric_view.pointer_state(), LyricView::Dragging);
    EXPECT_EQ(lyric_view.scroll_time_ms(), 15000 + 66 * 7);
    move_to(200, 90);
    EXPECT_EQ(lyric_view.scroll_px(), 307);
    EXPECT_EQ(lyric_view.current_index(), 10);
    EXPECT_EQ(lyric_view.scroll_time_ms(), 19000 + 66 * 7);
    release();
    EXPECT_EQ(lyric_view.pointer_state(), LyricView::Inside);
    EXPECT_NEAR(heard_seconds(), 19.462, 0.001);
}

TEST_F(LyricViewTest, APressWithoutAMoveDoesNotSeek) {
    load_lyric_file();
    play_for(15250);
    audio_engine.pause(channel);
    const double before = heard_seconds();
    move_to(200, 150);
    press();
    release();
    EXPECT_DOUBLE_EQ(heard_seconds(), before);
}

TEST_F(LyricViewTest, LeavingMidDragRestartsThePollWithoutSeeking) {
    load_lyric_file();
    play_for(15250);
    const double before = heard_seconds();
    move_to(200, 150);
    press();
    move_to(200, 60);
    EXPECT_EQ(lyric_view.scroll_px(), 337);
    move_to(-40, -40);
    EXPECT_EQ(lyric_view.pointer_state(), LyricView::Outside);
    release();
    EXPECT_DOUBLE_EQ(heard_seconds(), before);
    play_for(0);
    EXPECT_EQ(lyric_view.scroll_px(), 247) << "the column follows the song again";
}

TEST_F(LyricViewTest, AStopDuringADragStillEndsIt) {
    load_lyric_file();
    play_for(15250);
    move_to(200, 150);
    press();
    lyric_view.clear_lines();
    release();
    EXPECT_EQ(lyric_view.pointer_state(), LyricView::Inside);
    load_lyric_file();
    screen->advance_clock(1000);  // no double click
    press();
    EXPECT_EQ(lyric_view.pointer_state(), LyricView::Dragging) << "the next song can be dragged";
    release();
}

TEST_F(LyricViewTest, WholeLyricEditsAndTheFollowSwitch) {
    std::ofstream(songs.path() / "歌.lrc", std::ios::binary) << "[00:01]&#27468;&#35789;\n[00:03]x";
    load_lyric_file();
    lyric_view.decode_lyric_char_refs();
    EXPECT_EQ(lyric_view.lines()[0].text.to_utf16(), u"歌词");
    EXPECT_EQ(lyric_view.lines()[1].text.to_utf16(), u"");
    lyric_view.convert_lyric_script(2);
    EXPECT_EQ(lyric_view.lines()[0].text.to_utf16(), u"歌詞");
    lyric_view.convert_lyric_script(1);
    EXPECT_EQ(lyric_view.lines()[0].text.to_utf16(), u"歌词");

    EXPECT_EQ(lyric_view.auto_follow(0), 0);
    const int32_t scroll = lyric_view.scroll_px();
    play_for(2000);
    EXPECT_EQ(lyric_view.current_index(), 1) << "the poll still tracks the line";
    EXPECT_EQ(lyric_view.scroll_px(), scroll) << "but no longer moves the column";
    lyric_view.scroll_by(10);
    EXPECT_EQ(lyric_view.scroll_px(), scroll - 10);
}

}  // namespace
