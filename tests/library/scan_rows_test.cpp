#include "library/scan_rows.h"

#include <gtest/gtest.h>

#include "library/scan_fixture.h"

namespace {

using scan_test::FakeSongList;
using Ids = std::vector<int32_t>;

FoundFile found(const std::string& path, int32_t folder, int32_t n, const std::string& duration = "00:01") {
    return {path, path, folder, n, duration};
}

struct RowAdderFixture : testing::Test {
    FakeSongList list;
    int32_t group = list.add_group("GROUPA", {1, 2, 3, 4, 5});
    DurationProbe probe = [](const std::filesystem::path&) { return std::optional<double>(61); };
    RowAdder adder{list.port(), list.db, list.groups[0].serial, probe};
};

TEST_F(RowAdderFixture, IdsFollowTheFolderCount) {
    std::vector<std::string> added;
    adder.add_batch({found("/m/a.mp3", 1, 1), found("/m/b.mp3", 1, 3)},
                    [&](const std::string& path) { added.push_back(path); });
    adder.add_batch({found("/m/c.mp3", 1, 4), found("/m/d/e.mp3", 2, 1), found("/m/d/f.mp3", 2, 2)});
    // The second folder's base is the count when it began (8): its 9 is
    // taken already, so the table's largest + 1 follows.
    EXPECT_EQ(list.ids(group), (Ids{1, 2, 3, 4, 5, 6, 8, 9, 10, 11}));
    EXPECT_EQ(added, (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3"}));
    EXPECT_EQ(adder.counts().added, 5);
}

TEST_F(RowAdderFixture, RowsAreBoundAndComplete) {
    adder.add_batch({found("/m/Don't Stop.mp3", 1, 1, ""), found(gb("/m/周杰伦 - 東風破.mp3"), 1, 2)});
    auto rows = list.table_rows(group);
    ASSERT_EQ(rows.size(), 7u);
    // Texts read back as UTF-8; an unprobed path is probed here.
    EXPECT_EQ(rows[5], "6|Don't Stop|01:01|/m/Don't Stop.mp3|未知歌手|未知专辑|1");
    EXPECT_EQ(rows[6], "7|周杰伦 - 東風破|00:01|/m/周杰伦 - 東風破.mp3|周杰伦 |未知专辑|1");
    EXPECT_EQ(list.groups[0].songs[6].artist, gb("周杰伦 "));
}

TEST_F(RowAdderFixture, ATakenIdGivesWayToTheLargestPlusOne) {
    FakeSongList gaps;
    int32_t g = gaps.add_group("GROUPB", {1, 2, 4, 5, 6, 7, 8, 9, 10});
    RowAdder add_to_gaps(gaps.port(), gaps.db, gaps.groups[0].serial, probe);
    add_to_gaps.add_batch({found("/m/a.mp3", 1, 1), found("/m/b.mp3", 1, 2)});
    EXPECT_EQ(gaps.ids(g), (Ids{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(add_to_gaps.counts().failed, 0);
}

TEST_F(RowAdderFixture, DuplicatesAreCountedNotAdded) {
    int32_t other = list.add_group("GROUPC", {7});
    adder.add_batch({found("/old/GROUPC/7.mp3", 1, 1), found("/m/a.mp3", 1, 2), found("/m/a.mp3", 1, 3)});
    EXPECT_EQ(list.ids(group), (Ids{1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(list.ids(other), Ids{7});
    EXPECT_EQ(adder.counts().duplicates, 2);
    EXPECT_EQ(adder.counts().added, 1);
}

TEST_F(RowAdderFixture, AGroupThatWentTakesNothing) {
    list.groups.clear();
    adder.add_batch({found("/m/a.mp3", 1, 1), found("/m/b.mp3", 1, 2)});
    adder.count_failed(1);
    EXPECT_EQ(adder.counts().failed, 3);
    EXPECT_EQ(adder.counts().added, 0);
}

TEST_F(RowAdderFixture, AFailedInsertIsCounted) {
    list.db.exec("DROP TABLE GROUPA");
    adder.add_batch({found("/m/a.mp3", 1, 1)});
    EXPECT_EQ(adder.counts().failed, 1);
    EXPECT_EQ(list.ids(group).size(), 5u);
}

}  // namespace
