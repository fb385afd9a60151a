#include "playback/playback_control.h"

#include <algorithm>

#include "framework/mmss.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "library/song_list_view.h"
#include "platform/call_if_set.h"
#include "platform/random.h"
#include "playback/album_panel.h"
#include "playback/audio_engine.h"
#include "playback/effects_settings.h"
#include "playback/eq_config.h"
#include "playback/lyric_file.h"
#include "playback/lyric_view.h"
#include "playback/play_press.h"
#include "playback/play_song.h"
#include "playback/spectrum_panel.h"

int64_t current_length_bytes = 0;
int32_t next_row = 0;
int32_t previous_row = 0;

namespace {

// Set while the pointer holds the seek bar.
bool seek_bar_held = false;

PlaybackHooks& hooks_in_use() {
    static PlaybackHooks hooks;
    return hooks;
}

bool now_playing_shown() { return call_if_set(hooks_in_use().now_playing_shown); }

void play(bool restart) {
    const PlaybackHooks& hooks = hooks_in_use();
    const AudioEngine::Channel channel = playing_channel();
    audio_engine.set_volume(channel, player_state.volume);
    seek_bar_held = false;
    call_if_set(hooks.seek_bar_buffered, 0);
    call_if_set(hooks.show_title, player_state.title);
    call_if_set(hooks.start_progress_timer, progress_interval_ms);
    call_if_set(hooks.show_transport, true);
    call_if_set(hooks.seek_bar_animation, true);
    if (restart) {
        audio_engine.play(channel, 1);
    } else if (playing_channel_is(platform::Activity::Paused)) {
        audio_engine.play(channel, 0);
    } else {
        if (eq_switch_on(eq_master_key)) apply_effect_settings();
        audio_engine.play(channel, 1);
        fetch_album_picture(1);
        const std::string window_title = player_state.title + " - " + app_info.title;
        call_if_set(hooks.show_song,
                    SongTexts{window_title, player_state.title, player_state.singer, player_state.duration_text + "/"});
    }
    spectrum_panel.run_refresh(0);
    if (now_playing_shown()) {
        load_lyric_file();
        if (album_panel.visible()) album_panel.set_playing(1);
    }
    song_list.set_play_state_icon(true);
    call_if_set(hooks.taskbar_state, taskbar_normal);
    call_if_set(hooks.seek_bar_enabled, true);
}

void pause_or_stop(PlaybackCommand command) {
    const PlaybackHooks& hooks = hooks_in_use();
    call_if_set(hooks.stop_progress_timer);
    if (command == PlaybackCommand::Pause) {
        audio_engine.pause(playing_channel());
        call_if_set(hooks.taskbar_state, taskbar_paused);
    } else {
        audio_engine.stop_and_free(playing_channel());
        if (now_playing_shown()) lyric_view.clear_lines();
        call_if_set(hooks.seek_bar_value, 0);
        call_if_set(hooks.taskbar_state, taskbar_no_progress);
    }
    call_if_set(hooks.show_transport, false);
    song_list.set_play_state_icon(false);
    spectrum_panel.run_refresh(1);
    call_if_set(hooks.seek_bar_animation, false);
    call_if_set(hooks.stop_title_scrolling);
    if (now_playing_shown()) {
        album_panel.set_playing(0);
        lyric_view.run_poll(0);
    }
    call_if_set(hooks.seek_bar_enabled, false);
}

void carry_out(NextSong step, int32_t& chosen_row) {
    switch (step.action) {
    case NextSongAction::None:
        return;
    case NextSongAction::Stop:
        control_playback(PlaybackCommand::Stop);
        return;
    case NextSongAction::Restart:
        control_playback(PlaybackCommand::Play, true);
        return;
    case NextSongAction::PlayRow:
        chosen_row = step.row;
        play_song_row(player_state.list_id, step.row);
        return;
    }
}

// An ended stream still exists (its position is known); one freed by Stop does not.
bool stream_open(AudioEngine::Channel channel) { return channel != 0 && audio_engine.position_bytes(channel) >= 0; }

void step_song(SongStep step, int32_t& chosen_row) {
    const int32_t count = song_list.song_count(player_state.list_id);
    const bool channel_open = stream_open(playing_channel());
    const bool shuffle = player_state.play_mode == static_cast<int32_t>(PlayMode::Shuffle);
    carry_out(next_song({player_state.play_mode, step, player_state.row, count, channel_open,
                         shuffle && count > 0 ? platform::random_int(1, count) : 1}),
              chosen_row);
}

void press_play(bool restart) {
    const AudioEngine::Channel channel = playing_channel();
    const PlayPress press =
        play_press({.restart = restart,
                    .paused = playing_channel_is(platform::Activity::Paused),
                    .stream_freed = channel != 0 && !stream_open(channel),
                    .row_valid = song_list.is_valid_song(player_state.list_id, player_state.row)});
    switch (press) {
    case PlayPress::Pause:
        control_playback(PlaybackCommand::Pause);
        return;
    case PlayPress::Resume:
        control_playback(PlaybackCommand::Play);
        return;
    case PlayPress::Restart:
        control_playback(PlaybackCommand::Play, true);
        return;
    case PlayPress::PlayRowAgain:
        play_song_row(player_state.list_id, player_state.row);
        return;
    }
}

}  // namespace

void install_playback_hooks(PlaybackHooks hooks) { hooks_in_use() = std::move(hooks); }
const PlaybackHooks& playback_hooks() { return hooks_in_use(); }

bool control_playback(int32_t command, bool restart) {
    switch (static_cast<PlaybackCommand>(command)) {
    case PlaybackCommand::Play:
        play(restart);
        return true;
    case PlaybackCommand::Pause:
    case PlaybackCommand::Stop:
        pause_or_stop(static_cast<PlaybackCommand>(command));
        return true;
    }
    return false;
}

void on_progress_timer(int32_t timer_id) {
    if (timer_id != progress_timer_id) return;
    const PlaybackHooks& hooks = hooks_in_use();
    const AudioEngine::Channel channel = playing_channel();
    const platform::AudioSystem& system = audio_engine.system();
    ProgressSnapshot now;
    now.local = player_state.source_type == static_cast<int32_t>(SongSource::Local);
    if (!now.local && hooks.seek_bar_buffered && hooks.seek_bar_width) {
        now.bar_width = hooks.seek_bar_width();
        now.buffered = hooks.seek_bar_buffered(std::nullopt);
        now.downloaded_bytes = system.downloaded_bytes(channel);
        now.file_bytes = system.file_size(channel);
    }
    now.position_bytes = audio_engine.position_bytes(channel);
    now.length_bytes = current_length_bytes;
    now.bar_held = seek_bar_held;
    now.bar_dragged = call_if_set(hooks.seek_bar_dragged);
    now.stopped = playing_channel_is(platform::Activity::Stopped);
    const ProgressPlan plan = plan_progress_tick(now);
    if (plan.buffered) call_if_set(hooks.seek_bar_buffered, *plan.buffered);
    if (plan.knob) call_if_set(hooks.seek_bar_value, *plan.knob);
    const int64_t position = now.position_bytes;
    call_if_set(hooks.show_elapsed, format_mmss(position > 0 ? audio_engine.bytes_to_seconds(channel, position) : 0));
    call_if_set(hooks.taskbar_value, plan.per_mille);
    if (plan.play_next) play_next_song();
}

void hold_seek_bar(bool held) { seek_bar_held = held; }

bool toggle_play_pause() {
    press_play(false);
    return playing_channel_is(platform::Activity::Playing);
}

void restart_playing() { press_play(true); }

void press_transport_button(TransportButton button) {
    switch (button) {
    case TransportButton::Previous:
        if (player_state.channel != 0) play_previous_song();
        return;
    case TransportButton::PlayPause:
        toggle_play_pause();
        return;
    case TransportButton::Next:
        if (player_state.channel != 0) play_next_song();
        return;
    }
}

void play_next_song() { step_song(SongStep::Next, next_row); }
void play_previous_song() { step_song(SongStep::Previous, previous_row); }

void play_song_row(int32_t group, int32_t row, bool with_time) { play_song(read_song_row(group, row, with_time)); }
