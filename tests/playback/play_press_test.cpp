#include "playback/play_press.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayPress, OneRowPerCase) {
    struct Row {
        const char* situation;
        PlayPressCase c;
        PlayPress press;
    };
    const Row rows[] = {
        {"the button on a playing song pauses", {}, PlayPress::Pause},
        {"the button on a paused song resumes", {.paused = true}, PlayPress::Resume},
        {"the button without a song pauses", {.stream_freed = false, .row_valid = false}, PlayPress::Pause},
        {"the button once the list has ended plays the row again", {.stream_freed = true, .row_valid = true},
         PlayPress::PlayRowAgain},
        {"the button after the playing row was removed pauses", {.stream_freed = true}, PlayPress::Pause},
        {"replay restarts a playing song", {.restart = true, .row_valid = true}, PlayPress::Restart},
        {"replay restarts a paused song", {.restart = true, .paused = true, .row_valid = true}, PlayPress::Restart},
        {"replay once the list has ended plays the row again",
         {.restart = true, .stream_freed = true, .row_valid = true}, PlayPress::PlayRowAgain},
        {"replay of a removed row restarts, which does nothing", {.restart = true, .stream_freed = true},
         PlayPress::Restart},
    };
    for (const Row& row : rows) EXPECT_EQ(play_press(row.c), row.press) << row.situation;
}

}  // namespace
