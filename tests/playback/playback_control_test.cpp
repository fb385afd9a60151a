#include "playback/playback_control.h"

#include <gtest/gtest.h>

#include "library/app_info.h"
#include "playback/play_song.h"
#include "transport_fixture.h"

namespace {

using ControlPlayback = TransportFixture;

constexpr int32_t playing = 1, paused = 3, stopped = 0;

int32_t activity() { return audio_engine.activity(static_cast<AudioEngine::Channel>(player_state.channel)); }

TEST_F(ControlPlayback, PlayShowsTheSongPauseResumesStopFrees) {
    app_info.title = "App";
    const int32_t row = add_row("One", wav_file("one.wav", 5), 1, "Singer");
    play_song_row(group, row);
    ASSERT_EQ(activity(), playing);
    ASSERT_EQ(shown.songs.size(), 1u);
    EXPECT_EQ(shown.songs[0].window_title, "One - App");
    EXPECT_EQ(shown.songs[0].tray_tip, "One");
    EXPECT_EQ(shown.songs[0].tray_caption, "Singer");
    EXPECT_EQ(shown.songs[0].length, "00:05/");
    EXPECT_EQ(shown.timers, std::vector<int32_t>{progress_interval_ms});
    EXPECT_TRUE(shown.playing);
    EXPECT_EQ(shown.taskbar_states.back(), taskbar_normal);
    EXPECT_EQ(song_list.playing_song(), row);

    audio_engine.system().advance_ms(1000);
    EXPECT_TRUE(control_playback(PlaybackCommand::Pause));
    EXPECT_EQ(activity(), paused);
    EXPECT_FALSE(shown.playing);
    EXPECT_EQ(shown.taskbar_states.back(), taskbar_paused);
    const int64_t at = audio_engine.position_bytes(static_cast<AudioEngine::Channel>(player_state.channel));

    EXPECT_TRUE(control_playback(PlaybackCommand::Play));
    EXPECT_EQ(activity(), playing);
    EXPECT_EQ(shown.songs.size(), 1u) << "resuming shows no new song";
    EXPECT_GE(audio_engine.position_bytes(static_cast<AudioEngine::Channel>(player_state.channel)), at);

    EXPECT_TRUE(control_playback(PlaybackCommand::Play, true));
    EXPECT_EQ(shown.songs.size(), 1u) << "a restart shows no new song";
    EXPECT_EQ(shown.timers.size(), 3u) << "but restarts the timer";

    EXPECT_TRUE(control_playback(PlaybackCommand::Stop));
    EXPECT_EQ(activity(), stopped);
    EXPECT_EQ(shown.seek_value, 0);
    EXPECT_EQ(shown.taskbar_states.back(), taskbar_no_progress);
    EXPECT_EQ(shown.calls.back(), "timer off");
}

TEST_F(ControlPlayback, AnUnknownCommandChangesNothing) {
    EXPECT_FALSE(control_playback(2));
    EXPECT_FALSE(control_playback(-1));
    EXPECT_TRUE(shown.calls.empty());
}

TEST_F(ControlPlayback, TheTimerMovesTheBarAndPlaysOnByMode) {
    const auto [first, second] = play_first_of_two_rows();
    audio_engine.system().advance_ms(1000);
    on_progress_timer(progress_timer_id);
    EXPECT_NEAR(shown.seek_value, 500, 30);
    EXPECT_EQ(shown.elapsed, "00:01");
    on_progress_timer(7);  // another timer: nothing
    audio_engine.system().advance_ms(1500);
    on_progress_timer(progress_timer_id);
    EXPECT_EQ(player_state.row, second) << "list loop: the next row";
    EXPECT_EQ(next_row, second);

    player_state.play_mode = static_cast<int32_t>(PlayMode::Sequential);
    audio_engine.system().advance_ms(2500);
    on_progress_timer(progress_timer_id);
    EXPECT_EQ(player_state.row, second) << "sequential: stop after the last row";
    EXPECT_FALSE(shown.playing);

    player_state.play_mode = static_cast<int32_t>(PlayMode::RepeatOne);
    control_playback(PlaybackCommand::Play);  // after Stop the stream is gone
    const size_t plays = shown.songs.size();
    on_progress_timer(progress_timer_id);
    EXPECT_EQ(activity(), playing) << "repeat one replays a freed row once";
    EXPECT_EQ(shown.songs.size(), plays + 1) << "through play_song";
    audio_engine.system().advance_ms(2500);
    on_progress_timer(progress_timer_id);
    EXPECT_EQ(activity(), playing) << "an ended stream restarts";
    EXPECT_EQ(shown.songs.size(), plays + 1) << "a restart is no new play";
}

TEST_F(ControlPlayback, PreviousStopsAtRowOne) {
    const int32_t first = add_row("One", wav_file("one.wav", 2), 1);
    add_row("Two", wav_file("two.wav", 2), 1);
    play_song_row(group, first);
    play_previous_song();
    EXPECT_EQ(player_state.row, first);
    EXPECT_EQ(previous_row, first);
    play_next_song();
    play_previous_song();
    EXPECT_EQ(player_state.row, first);
}

TEST_F(ControlPlayback, TransportButtons) {
    press_transport_button(TransportButton::Next);
    press_transport_button(TransportButton::Previous);
    EXPECT_TRUE(shown.calls.empty()) << "no channel yet: previous and next do nothing";
    press_transport_button(TransportButton::PlayPause);
    EXPECT_EQ(shown.taskbar_states, std::vector<int32_t>{taskbar_paused}) << "no song: pause";

    const auto [first, second] = play_first_of_two_rows();
    press_transport_button(TransportButton::PlayPause);
    EXPECT_EQ(activity(), paused);
    press_transport_button(TransportButton::PlayPause);
    EXPECT_EQ(activity(), playing);
    press_transport_button(TransportButton::Next);
    EXPECT_EQ(player_state.row, second);
    press_transport_button(TransportButton::Previous);
    EXPECT_EQ(player_state.row, first);
}

TEST_F(ControlPlayback, AHeldSeekBarKeepsItsKnobButTheSongStillPlaysOn) {
    const auto [first, second] = play_first_of_two_rows();
    audio_engine.system().advance_ms(500);
    on_progress_timer(progress_timer_id);
    const int32_t knob = shown.seek_value;
    EXPECT_NEAR(knob, 250, 30);
    hold_seek_bar(true);
    audio_engine.system().advance_ms(500);
    on_progress_timer(progress_timer_id);
    EXPECT_EQ(shown.seek_value, knob) << "the knob stays where the user holds it";
    EXPECT_EQ(shown.elapsed, "00:01") << "the time goes on";
    audio_engine.system().advance_ms(1500);
    on_progress_timer(progress_timer_id);
    EXPECT_EQ(player_state.row, second) << "the end of the song is acted on";
    audio_engine.system().advance_ms(500);
    on_progress_timer(progress_timer_id);
    EXPECT_NEAR(shown.seek_value, 250, 30) << "Play let go of the bar";
}

TEST_F(ControlPlayback, TheTimerShowsAStreamsDownloadedPartInPixelsUntilItIsWhole) {
    play_song_row(group, add_row("One", wav_file("one.wav", 2), 1));
    EXPECT_EQ(shown.buffered_set, std::vector<int32_t>{0}) << "Play clears it";
    player_state.source_type = static_cast<int32_t>(SongSource::P2P);
    on_progress_timer(progress_timer_id);
    on_progress_timer(progress_timer_id);
    EXPECT_EQ(shown.buffered_set, (std::vector<int32_t>{0, 1011})) << "all of it there: width + 11, then no more";
}

}  // namespace
