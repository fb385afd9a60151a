// Where each path first stands in the song lists (group, then song order),
// so that finding a song by its path is no walk over every song: the
// scanner and the online store ask once per file and per result. The index
// follows appends from the first song on (the loader's too), growing as a
// hash table does; any other change (a removal shifts the songs behind it, a
// path changes) drops it, and the next lookup builds it again from the
// groups. It keeps only a hash and a place per path and compares the path
// itself in the groups, so it answers exactly what a walk would. UI thread
// only, beside SongListView.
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
    // The groups changed some other way.
    void forget();
    // The first place holding `path` in `groups`, which this index follows.
    std::optional<Place> find(std::string_view path, const std::vector<SongGroup>& groups);
    // path_hash of every path `groups` hold, each once, in no order.
    std::vector<uint64_t> hashes(const std::vector<SongGroup>& groups);

private:
    struct Slot {
        uint64_t hash = 0;
        Place place;
    };

    void build(const std::vector<SongGroup>& groups);
    // Twice the slots, the entries placed again by their hashes.
    void grow();
    // Enters the path at `place` unless an earlier place holds it.
    void enter(Place place, const std::vector<SongGroup>& groups);
    // The slot of `path`, or the free slot where it would go.
    Slot& slot_of(std::string_view path, uint64_t hash, const std::vector<SongGroup>& groups);

    std::vector<Slot> slots_;  // open addressing, a power of two long, at most half full
    size_t used_ = 0;
    bool built_ = true;  // the empty index follows the empty groups
};
