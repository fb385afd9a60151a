#include "playback/next_song.h"

#include <gtest/gtest.h>

namespace {

struct OrderRow {
    const char* rule;
    NextSongCase in;
    NextSong out;
};

constexpr int32_t list_loop = 1, play_once = 2, repeat_one = 3, shuffle = 4, sequential = 5;
const NextSong stop{NextSongAction::Stop}, restart{NextSongAction::Restart}, none{NextSongAction::None};
NextSong row(int32_t r) { return {NextSongAction::PlayRow, r}; }

TEST(NextSong, PlayOrder) {
    const SongStep next = SongStep::Next, previous = SongStep::Previous;
    const OrderRow rows[] = {
        {"list loop: next row", {list_loop, next, 3, 5}, row(4)},
        {"list loop: after the last row, row 1", {list_loop, next, 5, 5}, row(1)},
        {"play once: stop", {play_once, next, 3, 5}, stop},
        {"repeat one: the same channel again", {repeat_one, next, 3, 5}, restart},
        {"repeat one, channel freed: the row once more", {repeat_one, next, 3, 5, false}, row(3)},
        {"sequential: next row", {sequential, next, 3, 5}, row(4)},
        {"sequential: after the last row, stop", {sequential, next, 5, 5}, stop},
        {"shuffle: the draw", {shuffle, next, 3, 5, true, 5}, row(5)},
        {"shuffle: a draw of 1", {shuffle, next, 3, 5, true, 1}, row(1)},
        {"shuffle: a group of one replays it", {shuffle, next, 1, 1, true, 1}, row(1)},
        {"unknown mode: nothing", {9, next, 3, 5}, none},
        {"mode 0: nothing", {0, next, 3, 5}, none},
        {"empty group: stop", {list_loop, next, 1, 0}, stop},
        {"empty group, previous: stop", {sequential, previous, 1, 0}, stop},
        {"previous: row - 1", {list_loop, previous, 3, 5}, row(2)},
        {"previous on row 1 replays row 1 (list loop)", {list_loop, previous, 1, 5}, row(1)},
        {"previous on row 1 (play once)", {play_once, previous, 1, 5}, row(1)},
        {"previous on row 1 (repeat one)", {repeat_one, previous, 1, 5}, row(1)},
        {"previous on row 1 (sequential)", {sequential, previous, 1, 5}, row(1)},
        {"previous, unknown mode: row - 1", {7, previous, 4, 5}, row(3)},
        {"previous, shuffle: the draw", {shuffle, previous, 1, 5, true, 5}, row(5)},
        {"count 1, sequential: stop", {sequential, next, 1, 1}, stop},
        {"count 1, list loop: row 1 again", {list_loop, next, 1, 1}, row(1)},
    };
    for (const OrderRow& r : rows) EXPECT_EQ(next_song(r.in), r.out) << r.rule;
}

}  // namespace
