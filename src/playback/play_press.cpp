#include "playback/play_press.h"

PlayPress play_press(const PlayPressCase& c) {
    if (c.stream_freed && c.row_valid) return PlayPress::PlayRowAgain;
    if (c.restart) return PlayPress::Restart;
    return c.paused ? PlayPress::Resume : PlayPress::Pause;
}
