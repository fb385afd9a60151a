// The playback tests' world: a program folder with an empty "\Bin\config",
// the process-wide audio engine on the null output with a manual clock (shut
// down again after each test), and helpers to make player_state.channel play
// a WAV. Over any fixture base (a plain test, or a host window for the panels).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/player_state.h"
#include "platform/program_path.h"
#include "playback/audio_engine.h"
#include "temp_folder.h"

template <class Base>
class Playing : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        platform::set_program_folder(temp.path());
        std::filesystem::create_directories(temp.path() / "Bin" / "config");
        audio_engine.use_manual_clock(true);
        ASSERT_TRUE(audio_engine.init(0, 44100));
        ASSERT_TRUE(audio_engine.system().has_null_output());
    }
    void TearDown() override {
        stop();
        audio_engine.shutdown();
        audio_engine.use_manual_clock(false);
        platform::set_program_folder({});
        Base::TearDown();
    }

    // player_state.channel becomes a new stream of the bytes, not yet playing.
    AudioEngine::Channel open(const std::string& wav) {
        stop();
        player_state.channel = static_cast<int32_t>(audio_engine.open_stream({}, wav));
        return static_cast<AudioEngine::Channel>(player_state.channel);
    }
    void stop() {
        if (player_state.channel) audio_engine.free_stream(static_cast<AudioEngine::Channel>(player_state.channel));
        player_state.channel = 0;
    }
    AudioEngine::Channel channel() const { return static_cast<AudioEngine::Channel>(player_state.channel); }

    // Plays `ms` from the start and answers the latest `frames` processed
    // (the layer works a little ahead of the clock), interleaved.
    std::vector<float> play_and_record(int ms, int frames = 8192) {
        audio_engine.play(channel());
        audio_engine.system().advance_ms(static_cast<uint32_t>(ms));
        std::vector<float> samples(static_cast<size_t>(frames) * 2);
        audio_engine.sample_data(channel(), samples.data(), static_cast<int>(samples.size()));
        return samples;
    }

    TempFolder temp;
};

using PlayingFixture = Playing<::testing::Test>;
