#include "library/song_list_layout.h"

#include <gtest/gtest.h>

namespace {

SongGroup group_of(int songs, int playing = 0) {
    SongGroup group;
    for (int j = 1; j <= songs; ++j) {
        SongRecord song;
        song.playing = j == playing ? 1 : 0;
        group.songs.push_back(song);
    }
    group.height = songs * 25;
    return group;
}

const SongListMetrics metrics{40, 25, 300};

TEST(SongListLayout, ThePlayingRowPushesTheNextHeaderDown) {
    for (int32_t pos : {0, 10}) {
        std::vector<SongGroup> groups{group_of(3, 2), group_of(2)};
        groups[0].expanded = 1;
        EXPECT_EQ(layout_song_list(groups, metrics, pos, 1), 189);
        const float p = static_cast<float>(pos);
        EXPECT_EQ(groups[0].header_rect, (RectF{0, -p, 300, 40}));
        EXPECT_EQ(groups[0].songs[0].row_rect, (RectF{0, 40 - p, 298, 25}));
        EXPECT_EQ(groups[0].songs[1].row_rect, (RectF{0, 65 - p, 298, 59}));
        EXPECT_EQ(groups[0].songs[2].row_rect, (RectF{0, 124 - p, 298, 25}));
        EXPECT_EQ(groups[1].header_rect, (RectF{0, 149 - p, 300, 40}));
    }
}

TEST(SongListLayout, CollapsedGroupsStackAndKeepTheirRows) {
    std::vector<SongGroup> groups{group_of(3), group_of(2), group_of(0)};
    groups[0].songs[0].row_rect = RectF{1, 2, 3, 4};
    EXPECT_EQ(layout_song_list(groups, metrics, 5, 0), 120);
    EXPECT_EQ(groups[2].header_rect, (RectF{0, 75, 300, 40}));
    EXPECT_EQ(groups[0].songs[0].row_rect, (RectF{1, 2, 3, 4}));
}

TEST(SongListLayout, TheExpandedHeaderPinsOncePastItsFirstRow) {
    struct Case {
        int32_t expanded, pos;
        bool pinned;
        float header_y;
    };
    const Case cases[] = {
        {1, 40, false, -40}, {1, 41, true, 0}, {2, 80, false, -40}, {2, 100, true, 0}, {2, 60, false, -20},
    };
    for (const Case& c : cases) {
        std::vector<SongGroup> groups{group_of(4), group_of(20)};
        groups[static_cast<size_t>(c.expanded - 1)].expanded = 1;
        layout_song_list(groups, metrics, c.pos, c.expanded);
        EXPECT_EQ(header_pinned(c.pos, 40, c.expanded), c.pinned) << c.pos;
        EXPECT_EQ(groups[static_cast<size_t>(c.expanded - 1)].header_rect.y, c.header_y) << c.pos;
    }
}

TEST(SongListLayout, TheScrollBarShowsOnlyForTallerContent) {
    EXPECT_EQ(scroll_range_for(300, 300).visible, false);
    EXPECT_EQ(scroll_range_for(300, 300).maximum, 0);
    EXPECT_EQ(scroll_range_for(301, 300).visible, true);
    EXPECT_EQ(scroll_range_for(301, 300).maximum, 1);
    EXPECT_EQ(scroll_range_for(0, 300).visible, false);
}

TEST(RowButtonAt, ZonesDependOnTheRow) {
    SongRecord ordinary;
    ordinary.row_rect = RectF{0, 100, 298, 25};
    SongRecord failed = ordinary;
    failed.error = 1;
    SongRecord playing_local = ordinary;
    playing_local.playing = 1;
    playing_local.row_rect.h = 59;
    SongRecord playing_online = playing_local;
    playing_online.kind = 3;
    struct Case {
        const SongRecord* song;
        Point point;
        RowButton button;
    };
    const Case cases[] = {
        {&ordinary, {236, 106}, RowButton::Delete},
        {&ordinary, {261, 102}, RowButton::Play},
        {&ordinary, {12, 106}, RowButton::Favourite},
        {&ordinary, {100, 110}, RowButton::None},
        {&ordinary, {235, 106}, RowButton::None},  // zones exclude their edges
        {&failed, {12, 106}, RowButton::Delete},
        {&failed, {236, 106}, RowButton::None},
        {&failed, {261, 102}, RowButton::None},
        {&playing_local, {236, 140}, RowButton::Delete},
        {&playing_local, {261, 140}, RowButton::PlayPause},
        {&playing_local, {215, 145}, RowButton::None},  // no download for a local song
        {&playing_online, {215, 145}, RowButton::Download},
        {&playing_online, {215, 138}, RowButton::Download},  // over the album line: the button first
        {&playing_local, {215, 138}, RowButton::Album},
        {&playing_local, {6, 123}, RowButton::Favourite},
        {&playing_local, {86, 104}, RowButton::Title},
        {&playing_local, {86, 123}, RowButton::Album},
        {&playing_local, {86, 141}, RowButton::Artist},
        {&playing_local, {12, 106}, RowButton::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(row_button_at(*c.song, 300, c.point), c.button) << c.point.x << "," << c.point.y;
}

// Laying out only the rows appended since the last layout places every row
// and header where a layout of the whole list does.
TEST(SongListLayout, RowsAppendedAfterALayoutLandWhereAWholeLayoutPutsThem) {
    struct Case {
        const char* name;
        int laid_out, appended, playing, position;
    };
    const Case cases[] = {
        {"nothing plays", 3, 2, 0, 0},
        {"the playing row among the laid-out ones", 3, 2, 2, 10},
        {"the playing row among the appended ones", 3, 2, 5, 10},
        {"nothing laid out before", 0, 4, 1, 0},
        {"nothing appended", 4, 0, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SongGroup> whole{group_of(c.laid_out + c.appended, c.playing), group_of(2)};
        whole[0].expanded = 1;
        const int32_t content = layout_song_list(whole, metrics, c.position, 1);

        std::vector<SongGroup> grown{group_of(c.laid_out, c.playing), group_of(2)};
        grown[0].expanded = 1;
        RowsLaidOut rows;
        layout_song_list(grown, metrics, c.position, 1, rows);
        for (int j = c.laid_out + 1; j <= c.laid_out + c.appended; ++j) {
            SongRecord song;
            song.playing = j == c.playing ? 1 : 0;
            grown[0].songs.push_back(song);
            grown[0].height += 25;
        }
        EXPECT_EQ(layout_song_list(grown, metrics, c.position, 1, rows), content);
        EXPECT_EQ(rows.count, static_cast<size_t>(c.laid_out + c.appended));
        for (size_t g = 0; g < whole.size(); ++g) {
            EXPECT_EQ(grown[g].header_rect, whole[g].header_rect) << g;
            for (size_t j = 0; j < whole[g].songs.size(); ++j)
                EXPECT_EQ(grown[g].songs[j].row_rect, whole[g].songs[j].row_rect) << g << "," << j;
        }
    }
}

}  // namespace
