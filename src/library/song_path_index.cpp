#include "library/song_path_index.h"

#include <bit>
#include <algorithm>
#include <functional>
#include <utility>

namespace {

bool before(SongPathIndex::Place a, SongPathIndex::Place b) {
    return a.group != b.group ? a.group < b.group : a.song < b.song;
}

const std::string& path_at(SongPathIndex::Place place, const std::vector<SongGroup>& groups) {
    return groups[static_cast<size_t>(place.group - 1)].songs[static_cast<size_t>(place.song - 1)].path;
}

}  // namespace

uint64_t path_hash(std::string_view path) { return std::hash<std::string_view>{}(path); }

void SongPathIndex::appended(Place place, const std::vector<SongGroup>& groups) {
    if (!built_) return;  // built whole at the next lookup
    if ((used_ + 1) * 2 > slots_.size()) grow();
    enter(place, groups);
}

void SongPathIndex::forget() {
    built_ = false;
    slots_ = {};
    used_ = 0;
}

std::optional<SongPathIndex::Place> SongPathIndex::find(std::string_view path, const std::vector<SongGroup>& groups) {
    if (!built_) build(groups);
    if (slots_.empty()) return std::nullopt;
    const Slot& slot = slot_of(path, path_hash(path), groups);
    if (slot.place.group == 0) return std::nullopt;
    return slot.place;
}

std::vector<uint64_t> SongPathIndex::hashes(const std::vector<SongGroup>& groups) {
    if (!built_) build(groups);
    std::vector<uint64_t> all;
    all.reserve(used_);
    for (const Slot& slot : slots_)
        if (slot.place.group != 0) all.push_back(slot.hash);
    return all;
}

void SongPathIndex::build(const std::vector<SongGroup>& groups) {
    size_t songs = 0;
    for (const SongGroup& group : groups) songs += group.songs.size();
    slots_.assign(std::bit_ceil(songs * 2 + 64), Slot{});  // room to append before the next growth
    used_ = 0;
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t s = 0; s < groups[g].songs.size(); ++s)
            enter({static_cast<int32_t>(g + 1), static_cast<int32_t>(s + 1)}, groups);
    built_ = true;
}

void SongPathIndex::grow() {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<size_t>(64, slots_.size() * 2)));
    // The paths in the slots differ from each other: their hashes place them, no path is read.
    const size_t mask = slots_.size() - 1;
    for (const Slot& entry : old) {
        if (entry.place.group == 0) continue;
        size_t at = entry.hash & mask;
        while (slots_[at].place.group != 0) at = (at + 1) & mask;
        slots_[at] = entry;
    }
}

void SongPathIndex::enter(Place place, const std::vector<SongGroup>& groups) {
    const std::string& path = path_at(place, groups);
    const uint64_t hash = path_hash(path);
    Slot& slot = slot_of(path, hash, groups);
    if (slot.place.group == 0) {
        slot = {hash, place};
        ++used_;
    } else if (before(place, slot.place)) {  // appended to an earlier group
        slot.place = place;
    }
}

SongPathIndex::Slot& SongPathIndex::slot_of(std::string_view path, uint64_t hash,
                                            const std::vector<SongGroup>& groups) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.place.group == 0 || (slot.hash == hash && path_at(slot.place, groups) == path)) return slot;
    }
}
