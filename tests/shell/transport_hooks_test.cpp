#include "shell/transport_hooks.h"

#include <gtest/gtest.h>

#include "library/library_hooks.h"
#include "playback/playback_control.h"
#include "shell/app.h"

namespace {

TEST(ShellHooks, TheSongListStopsPlaybackThroughTheTransport) {
    install_shell_library_hooks();
    int stops = 0;
    PlaybackHooks hooks;
    hooks.taskbar_state = [&](int32_t state) { stops += state == taskbar_no_progress; };
    install_playback_hooks(std::move(hooks));
    ASSERT_TRUE(library_hooks().stop_playback);
    library_hooks().stop_playback();
    EXPECT_EQ(stops, 1);
    install_playback_hooks({});
    install_library_hooks({});
}

}  // namespace
