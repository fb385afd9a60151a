// Where each path first stands in the song lists (group, then song order),
// so that finding a song by its path is no walk over every song: the
// scanner and the online store ask once per file and per result. The index
// follows every change in place: appends from the first song on (the
// loader's too), growing as a hash table does, removals of songs and groups
// (the places behind them move up) and paths that change. It keeps a hash, a
// place and a count of places per path and compares the path itself in the
// groups, so it answers exactly what a walk would. UI thread only, beside
// SongListView.
#pragma once

#include "library/song_record.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The hash the index and the scanner's list of known paths use. Pure; any thread.
uint64_t path_hash(std::string_view path);

class SongPathIndex {
public:
    struct Place {
        int32_t group = 0;  // 1-based, as SongListView counts; 0 marks a free slot
        int32_t song = 0;
    };

    // A song was appended at `place` of `groups`.
    void appended(Place place, const std::vector<SongGroup>& groups);
    // Called while `groups` still hold them: the song at `place` is about to
    // go (the songs behind it in its group move up one); every song of the
    // group is about to go; the group itself is (the groups behind it move up one).
    void removing(Place place, const std::vector<SongGroup>& groups);
    void clearing_group(int32_t group, const std::vector<SongGroup>& groups);
    void removing_group(int32_t group, const std::vector<SongGroup>& groups);
    // The song at `place` is about to take another path, and has taken it.
    void path_changing(Place place, const std::vector<SongGroup>& groups) { leave(place, place, groups); }
    void path_changed(Place place, const std::vector<SongGroup>& groups) { appended(place, groups); }
    // The groups changed wholesale: built again at the next lookup.
    void forget();
    // The first place holding `path` in `groups`, which this index follows.
    std::optional<Place> find(std::string_view path, const std::vector<SongGroup>& groups);
    // path_hash of every path `groups` hold, each once, in no order.
    std::vector<uint64_t> hashes(const std::vector<SongGroup>& groups);

private:
    struct Slot {
        uint64_t hash = 0;
        Place place;
        int32_t places = 0;  // how many places hold the path
    };

    void build(const std::vector<SongGroup>& groups);
    // Twice the slots, the entries placed again by their hashes.
    void grow();
    // Counts the path at `place`, which stands for it unless an earlier place holds it.
    void enter(Place place, const std::vector<SongGroup>& groups);
    // The path at `place` no longer counts it; should it stand for the path,
    // the next place after `staying_after` holding the path does.
    void leave(Place place, Place staying_after, const std::vector<SongGroup>& groups);
    // Empties the slot, moving later entries of its run back so each stays reachable.
    void erase(size_t at);
    // Every place that satisfies `moves` takes `to(place)`.
    template <class Moves, class To>
    void move_places(Moves moves, To to);
    // The slot of `path`, or the free slot where it would go.
    Slot& slot_of(std::string_view path, uint64_t hash, const std::vector<SongGroup>& groups);

    std::vector<Slot> slots_;  // open addressing, a power of two long, at most half full
    size_t used_ = 0;
    bool built_ = true;  // the empty index follows the empty groups
};
