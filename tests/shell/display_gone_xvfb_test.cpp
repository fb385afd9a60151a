// The real player under Xvfb when the X server and SIGTERM arrive together,
// as when a desktop session ends: however the two interleave, the player
// saves the play mode and ends within 2 s, instead of waiting for the gone
// server's answer for good.
#include "player_on_xvfb.h"
#include "sanitized_build.h"

#include <chrono>
#include <thread>

namespace {
// The plain build is held to the 2 s a user waits at logout. A sanitizer
// build runs several times slower and scans the heap for leaks on its way
// out, which on a loaded machine took over 7 s: there the test checks the way
// out for memory faults and that it never waits for the gone server.
constexpr auto exit_allowance = std::chrono::seconds(sanitized_build ? 20 : 2);
}  // namespace

TEST_F(PlayerOnXvfb, SigtermAsTheDisplayGoesSavesAndEndsWithinTwoSecondsEveryTime) {
    for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so"}) copy_in(file);
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 1) {
            ASSERT_TRUE(x.start(1280, 800, false));
        }
        const pid_t player = start_player();
        ASSERT_FALSE(main_window_id().empty());
        const fs::path settings = drop_saved_play_mode();
        ASSERT_FALSE(settings.empty());

        // The server goes from 0 to 19 ms after the signal: early, before the
        // player heard of it, and late, as its way out closes the window.
        kill(player, SIGTERM);
        const auto sent = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(round - 1));
        kill(x.server_pid(), SIGKILL);
        const std::optional<int> code = exit_code(player, 60);
        const auto took = std::chrono::steady_clock::now() - sent;
        ASSERT_TRUE(code.has_value()) << "still running a minute later";
        EXPECT_LE(took, exit_allowance)
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        EXPECT_NE(read_text(settings).find("PlayMode=3"), std::string::npos) << "the play mode was not saved";
        x.stop_server();
    }
}
