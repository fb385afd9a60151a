// The transport's tests: the playing world (playing_fixture.h), a song list
// group to play from, the UI thread's queue run by the test, and playback
// hooks that record what the main window would show.
#pragma once

#include <array>
#include <chrono>
#include <fstream>
#include <optional>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "library/library_hooks.h"
#include "library/song_list_view.h"
#include "playback/playback_control.h"
#include "test_tones.h"
#include "playing_fixture.h"

struct ShownTransport {
    std::vector<std::string> calls;  // hook names in order
    std::vector<SongTexts> songs;
    std::vector<std::string> titles;
    std::vector<int32_t> timers;  // intervals started
    std::vector<int32_t> taskbar_states;
    std::array<std::string, 3> badges;
    std::vector<std::string> balloons;
    int32_t seek_value = -1;
    int32_t buffered = 0;  // in pixels
    std::vector<int32_t> buffered_set;
    std::string elapsed;
    bool playing = false;
    bool now_playing = false;
};

class TransportFixture : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        player_state = PlayerState{};
        player_state.volume = 100;
        player_state.play_mode = 1;
        current_length_bytes = 0;
        hold_seek_bar(false);
        LibraryHooks library;
        library.show_balloon = [this](const std::string& title, const std::string& text, int32_t) {
            shown.balloons.push_back(title + text);
        };
        library.post_to_ui_thread = [this](std::function<void()> work) {
            std::lock_guard lock(queue_mutex);
            queue.push_back(std::move(work));
        };
        install_library_hooks(std::move(library));
        install_playback_hooks(recording_hooks());
        group = song_list.add_group("t1");
    }
    void TearDown() override {
        run_queue_until([] { return false; }, 0);
        song_list.delete_all_groups();
        install_playback_hooks({});
        hold_seek_bar(false);
        install_library_hooks({});
        player_state = PlayerState{};
        PlayingFixture::TearDown();
    }

    PlaybackHooks recording_hooks() {
        PlaybackHooks hooks;
        auto note = [this](const char* name) { shown.calls.emplace_back(name); };
        hooks.start_progress_timer = [this, note](int32_t ms) { note("timer on"), shown.timers.push_back(ms); };
        hooks.stop_progress_timer = [note] { note("timer off"); };
        hooks.show_title = [this](const std::string& title) { shown.titles.push_back(title); };
        hooks.show_transport = [this](bool playing) { shown.playing = playing; };
        hooks.seek_bar_value = [this](int32_t value) { shown.seek_value = value; };
        hooks.seek_bar_buffered = [this](std::optional<int32_t> set) {
            if (set) shown.buffered_set.push_back(*set);
            return set ? shown.buffered = *set : shown.buffered;
        };
        hooks.seek_bar_width = [] { return 1000; };
        hooks.show_song = [this, note](const SongTexts& texts) { note("song"), shown.songs.push_back(texts); };
        hooks.show_elapsed = [this](const std::string& text) { shown.elapsed = text; };
        hooks.taskbar_state = [this](int32_t state) { shown.taskbar_states.push_back(state); };
        hooks.show_badges = [this](const std::array<std::string, 3>& badges) { shown.badges = badges; };
        hooks.now_playing_shown = [this] { return shown.now_playing; };
        return hooks;
    }

    // A row of the test group; its 1-based index.
    int32_t add_row(const std::string& title, const std::string& path, int32_t kind, const std::string& singer = "S",
                    const std::string& note = {}) {
        NewSong song;
        song.title = title;
        song.path = path;
        song.kind = kind;
        song.artist = singer;
        song.note = note;
        song.album = "A";
        return song_list.add_song(group, song);
    }

    // Two rows of two seconds each, the first one playing; their indices.
    std::pair<int32_t, int32_t> play_first_of_two_rows() {
        const int32_t first = add_row("One", wav_file("one.wav", 2), 1);
        const int32_t second = add_row("Two", wav_file("two.wav", 2), 1);
        play_song_row(group, first);
        return {first, second};
    }

    // A WAV of `seconds` in the temp folder.
    std::string wav_file(const std::string& name, int seconds, const std::string& tail = {}) {
        const std::filesystem::path file = temp.path() / name;
        std::ofstream(file, std::ios::binary) << silent_wav(seconds) + tail;
        return file.string();
    }

    // Runs posted work until `done` holds or `timeout_ms` passed.
    bool run_queue_until(const std::function<bool()>& done, int timeout_ms = 10000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            std::vector<std::function<void()>> work;
            {
                std::lock_guard lock(queue_mutex);
                work.swap(queue);
            }
            for (auto& item : work) item();
            if (done()) return true;
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    int32_t group = 0;
    ShownTransport shown;
    std::mutex queue_mutex;
    std::vector<std::function<void()>> queue;
};
