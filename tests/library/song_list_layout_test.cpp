#include "library/song_list_layout.h"

#include <gtest/gtest.h>

#include "widgets/widget_drawing.h"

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

namespace {

// The walk over every row of the group that rows_under_pointer replaces.
RowsUnderPointer walked_rows_under_pointer(const SongRows& songs, int32_t width, Point point) {
    RowsUnderPointer under;
    const auto W = static_cast<float>(width);
    for (size_t index = 0; index < songs.size(); ++index) {
        const SongRecord& song = songs[index];
        if (point_in_rect_f(make_rect_f(0, song.row_rect.y, W - 20, song.row_rect.h), point))
            under.hovered = static_cast<int32_t>(index + 1);
        const RowButton button = row_button_at(song, width, point);
        under.hand = under.hand || button != RowButton::None;
        if (song.playing != 1) continue;
        if (button == RowButton::Title) under.hover_line = 1;
        if (button == RowButton::Album) under.hover_line = 2;
        if (button == RowButton::Artist) under.hover_line = 3;
        if (button == RowButton::None) under.hover_line = 0;
    }
    return under;
}

}  // namespace

// Every point over the rows (each pixel row, at the x of every zone and
// between them) finds what a walk over all the rows finds.
TEST(RowsUnderPointer, FindWhatAWalkOverEveryRowFinds) {
    struct Case {
        const char* name;
        int songs, playing, row_height, position;
        bool failed_and_online = false;  // rows 2 failed, 4 an online song
    };
    const Case cases[] = {
        {"plain rows at the top", 6, 0, 25, 0},
        {"the playing row in the middle", 6, 3, 25, 0},
        {"the playing row first", 6, 1, 25, 0},
        {"the playing row last", 6, 6, 25, 0},
        {"scrolled, the header pinned", 12, 5, 25, 137},
        {"short rows: the playing row's zones reach over several", 12, 4, 10, 0},
        {"tall rows", 5, 2, 80, 0},
        {"failed and online rows", 6, 4, 25, 0, true},
        {"one row", 1, 1, 25, 0},
        {"no rows", 0, 0, 25, 0},
    };
    const int32_t width = 300;
    const int32_t xs[] = {1, 8, 12, 20, 26, 30, 86, 100, 150, 190, 210, 230, 235, 250, 262, 270, 280, 299};
    for (const Case& c : cases) {
        std::vector<SongGroup> groups{group_of(2), group_of(c.songs, c.playing)};
        if (c.failed_and_online) {
            groups[1].songs[1].error = 1;
            groups[1].songs[3].kind = 3;
        }
        groups[1].expanded = 1;
        const int32_t content = layout_song_list(groups, SongListMetrics{40, c.row_height, width}, c.position, 2);
        for (int32_t y = -5; y <= content + 5; ++y) {
            for (int32_t x : xs) {
                const Point point{x, y};
                const RowsUnderPointer found =
                    rows_under_pointer(groups[1].songs, c.playing, width, c.row_height, point);
                const RowsUnderPointer walked = walked_rows_under_pointer(groups[1].songs, width, point);
                ASSERT_EQ(found.hovered, walked.hovered) << c.name << " at " << x << "," << y;
                ASSERT_EQ(found.hand, walked.hand) << c.name << " at " << x << "," << y;
                ASSERT_EQ(found.hover_line, walked.hover_line) << c.name << " at " << x << "," << y;
            }
        }
    }
}
