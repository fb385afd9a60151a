// The song list finds a song by its path, and says which IDs a group holds,
// through indexes: after every kind of change they answer exactly what a walk
// over the groups answers.
#include "song_list_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

// The first (group, song) holding the path, walked in group then song order.
std::pair<int32_t, int32_t> walked(const SongListView& list, std::string_view path) {
    for (int32_t group = 1; group <= list.group_count(); ++group)
        for (int32_t song = 1; song <= list.song_count(group); ++song)
            if (list.song_text(group, "path", song) == path) return {group, song};
    return {0, 0};
}

std::pair<int32_t, int32_t> found(const SongListView& list, std::string_view path) {
    int32_t group = 0, song = 0;
    return list.find_song_by_path(path, group, song) ? std::pair{group, song} : std::pair{0, 0};
}

NewSong song_with_path(std::string path, int32_t id = 0) {
    NewSong song;
    song.path = std::move(path);
    song.id = id;
    return song;
}

class SongPathLookup : public SongListFixture {
protected:
    // Enough paths for runs of neighbouring slots, few enough for many songs to share one.
    static constexpr int32_t path_count = 60;
    std::string some_path() { return "/m/" + std::to_string(pick(path_count)) + ".mp3"; }
    int32_t pick(int32_t count) { return std::uniform_int_distribution<int32_t>(0, count - 1)(random); }
    void expect_lookups_agree(const char* after) {
        for (int i = 0; i < path_count; ++i) {
            const std::string path = "/m/" + std::to_string(i) + ".mp3";
            ASSERT_EQ(found(list, path), walked(list, path)) << path << " after " << after;
        }
        const std::string downloaded =
            platform::utf8_to_gb18030((platform::program_folder() / "song").string() + "/") + "d.mp3";
        ASSERT_EQ(found(list, downloaded), walked(list, downloaded)) << "the downloaded path after " << after;
        ASSERT_EQ(sorted(list.path_hashes()), walked_hashes(list)) << "the known paths after " << after;
        // The song IDs follow the same changes.
        for (int32_t group = 1; group <= list.group_count(); ++group) {
            std::set<int32_t> ids;
            for (int32_t song = 1; song <= list.song_count(group); ++song) ids.insert(list.song_number(group, "id", song));
            ASSERT_EQ(list.largest_song_id(group), ids.empty() ? -1 : *ids.rbegin()) << "group " << group << " after " << after;
            for (int32_t id = 0; id < 40; ++id)
                ASSERT_EQ(list.holds_song_id(group, id), ids.contains(id)) << id << " in group " << group << " after " << after;
        }
    }
    static std::vector<uint64_t> sorted(std::vector<uint64_t> hashes) {
        std::ranges::sort(hashes);
        return hashes;
    }
    // Each path the groups hold once.
    static std::vector<uint64_t> walked_hashes(const SongListView& list) {
        std::set<uint64_t> hashes;
        for (int32_t group = 1; group <= list.group_count(); ++group)
            for (int32_t song = 1; song <= list.song_count(group); ++song)
                hashes.insert(path_hash(list.song_text(group, "path", song)));
        return {hashes.begin(), hashes.end()};
    }

    std::mt19937 random{20261213};
};

TEST_F(SongPathLookup, EveryChangeKeepsTheIndexInStepWithAWalk) {
    make_group("a", {});
    make_group("b", {});
    for (int step = 0; step < 600; ++step) {
        const int32_t groups = list.group_count();
        const int32_t group = groups > 0 ? 1 + pick(groups) : 0;
        const int32_t songs = list.song_count(group);
        const char* what = "";
        switch (pick(groups > 0 ? 8 : 1)) {
            case 0:
                what = "a new group";
                make_group("g" + std::to_string(step), {});
                break;
            case 1:
            case 2:
            case 3:
                what = "an appended song";
                list.add_song(group, song_with_path(some_path(), pick(40)));
                break;
            case 4:
                what = "a removal";
                if (songs > 0) list.remove_song(group, 1 + pick(songs));
                break;
            case 5:
                what = "a downloaded path";
                if (songs > 0) list.set_downloaded_path(group, 1 + pick(songs), "d.mp3");
                break;
            case 6:
                if (pick(3) == 0) {
                    what = "a deleted group";
                    list.delete_group(group);
                } else {
                    what = "a cleared group";
                    list.clear_group(group);
                }
                break;
            case 7: {
                what = "rows appended by serial";
                std::vector<SongRecord> rows(2);
                rows[0].path = some_path();
                rows[1].path = some_path();
                list.append_songs(list.group_serial(group), std::move(rows));
                break;
            }
        }
        expect_lookups_agree(what);
    }
    EXPECT_GT(list.total_song_count(), 0);
}

TEST_F(SongPathLookup, AClonesLookupsFollowTheClone) {
    make_group_of("a", {song_with_path("/m/1.mp3"), song_with_path("/m/2.mp3")});
    ASSERT_EQ(found(list, "/m/2.mp3"), (std::pair<int32_t, int32_t>{1, 2}));
    auto copy = list.clone();
    list.remove_song(1, 1);
    EXPECT_EQ(found(*copy, "/m/2.mp3"), (std::pair<int32_t, int32_t>{1, 2}));
    EXPECT_EQ(found(list, "/m/2.mp3"), (std::pair<int32_t, int32_t>{1, 1}));
}

}  // namespace
