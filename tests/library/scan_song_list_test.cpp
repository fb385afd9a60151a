// Adding through the real song list: the port over a SongListView.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/scan_rows.h"
#include "library/scan_session.h"
#include "library/song_list_fixture.h"

namespace {

class ScanIntoSongList : public SongListFixture {};

TEST_F(ScanIntoSongList, RowsGoToTheTableAndTheList) {
    NewSong known;
    known.title = "k";
    known.path = gb("/m/已有.mp3");
    make_group_of("默认播放列表", {known});
    const int32_t group = make_group("我的收藏", {"a", "b"});
    SongListPort port = song_list_port_of(list);
    std::vector<uint64_t> known_hashes = port.path_hashes();
    std::ranges::sort(known_hashes);
    std::vector<uint64_t> expected{path_hash(gb("/m/已有.mp3")), path_hash("")};  // each path once
    std::ranges::sort(expected);
    EXPECT_EQ(known_hashes, expected);

    RowAdder adder(port, music_db, port.group_serial(group), {});
    adder.add_batch({{"/m/x.mp3", gb("/m/已有.mp3"), 1, 1, "00:03"}, {"/m/x.mp3", gb("/m/歌手 - 歌.mp3"), 1, 2, "00:04"}});
    EXPECT_EQ(adder.counts().duplicates, 1);
    ASSERT_EQ(list.song_count(group), 3);
    EXPECT_EQ(list.song_number(group, "id", 3), 4);
    EXPECT_EQ(list.song_text(group, "gs", 3), gb("歌手 "));
    EXPECT_EQ(list.song_text(group, "zj", 3), gb("未知专辑"));
    EXPECT_EQ(list.song_text(group, "time", 3), "00:04");
    EXPECT_EQ(stored(group, "歌曲路径", 4), gb("/m/歌手 - 歌.mp3"));
    EXPECT_EQ(row_count(group), 3);

    // The group keeps its identity while another goes before it.
    list.delete_group(1);
    EXPECT_EQ(port.group_by_serial(port.group_serial(1)), 1);
    adder.add_batch({{"/m/y.mp3", "/m/y.mp3", 1, 3, "00:05"}});
    EXPECT_EQ(list.song_count(1), 4);
}

}  // namespace
