#include "playback/next_song.h"

#include <algorithm>

namespace {

NextSong play(int32_t row) { return {NextSongAction::PlayRow, row}; }

}  // namespace

NextSong next_song(const NextSongCase& c) {
    if (c.count <= 0) return {NextSongAction::Stop};
    const auto mode = static_cast<PlayMode>(c.mode);
    if (mode == PlayMode::Shuffle) return play(std::clamp(c.draw, 1, c.count));
    if (c.step == SongStep::Previous) return play(std::max(c.row - 1, 1));
    switch (mode) {
    case PlayMode::PlayOnce:
        return {NextSongAction::Stop};
    case PlayMode::RepeatOne:
        return c.channel_open ? NextSong{NextSongAction::Restart} : play(c.row);
    case PlayMode::Sequential:
        return c.row + 1 > c.count ? NextSong{NextSongAction::Stop} : play(c.row + 1);
    case PlayMode::ListLoop:
        return play(c.row + 1 > c.count ? 1 : c.row + 1);
    default:
        return {};
    }
}
