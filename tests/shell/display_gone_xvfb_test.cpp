// The real player under Xvfb when the X server and SIGTERM arrive together,
// as when a desktop session ends: however the two interleave, the player
// saves the play mode and ends by itself, instead of waiting for the gone
// server's answer for good. How soon is the machine's business (a sanitizer
// build on a loaded machine takes seconds), so it gets a generous deadline.
#include "player_on_xvfb.h"

#include <chrono>
#include <thread>

TEST_F(PlayerOnXvfb, SigtermAsTheDisplayGoesSavesAndEndsEveryTime) {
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
        std::this_thread::sleep_for(std::chrono::milliseconds(round - 1));
        kill(x.server_pid(), SIGKILL);
        ASSERT_TRUE(exit_code(player, 60).has_value()) << "still running a minute later";
        EXPECT_NE(read_text(settings).find("PlayMode=3"), std::string::npos) << "the play mode was not saved";
        x.stop_server();
    }
}
