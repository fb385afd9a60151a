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

// The first place after `place` holding `path`, in group then song order.
SongPathIndex::Place next_place(std::string_view path, SongPathIndex::Place place,
                                const std::vector<SongGroup>& groups) {
    for (auto g = static_cast<size_t>(place.group - 1); g < groups.size(); ++g) {
        const SongRows& songs = groups[g].songs;
        const size_t first = g == static_cast<size_t>(place.group - 1) ? static_cast<size_t>(place.song) : 0;
        for (size_t s = first; s < songs.size(); ++s)
            if (songs[s].path == path) return {static_cast<int32_t>(g + 1), static_cast<int32_t>(s + 1)};
    }
    return {};
}

}  // namespace

uint64_t path_hash(std::string_view path) { return std::hash<std::string_view>{}(path); }

void SongPathIndex::appended(Place place, const std::vector<SongGroup>& groups) {
    if (!built_) return;  // built whole at the next lookup
    if ((used_ + 1) * 2 > slots_.size()) grow();
    enter(place, groups);
}

void SongPathIndex::removing(Place place, const std::vector<SongGroup>& groups) {
    if (!built_) return;
    leave(place, place, groups);
    move_places([place](Place at) { return at.group == place.group && at.song > place.song; },
                [](Place at) { return Place{at.group, at.song - 1}; });
}

void SongPathIndex::clearing_group(int32_t group, const std::vector<SongGroup>& groups) {
    if (!built_) return;
    // A path the group holds stands next for a place behind the group: none of the group's stays.
    const auto songs = static_cast<int32_t>(groups[static_cast<size_t>(group - 1)].songs.size());
    for (int32_t song = 1; song <= songs; ++song) leave({group, song}, {group, songs}, groups);
}

void SongPathIndex::removing_group(int32_t group, const std::vector<SongGroup>& groups) {
    if (!built_) return;
    clearing_group(group, groups);
    move_places([group](Place at) { return at.group > group; }, [](Place at) { return Place{at.group - 1, at.song}; });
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
        slot = {hash, place, 1};
        ++used_;
        return;
    }
    ++slot.places;
    if (before(place, slot.place)) slot.place = place;  // appended to an earlier group, or a path changed
}

void SongPathIndex::leave(Place place, Place staying_after, const std::vector<SongGroup>& groups) {
    if (!built_) return;
    const std::string& path = path_at(place, groups);
    Slot& slot = slot_of(path, path_hash(path), groups);
    if (slot.place.group == 0) return;
    const bool stood_for_it = slot.place.group == place.group && slot.place.song == place.song;
    const Place next = --slot.places > 0 && stood_for_it ? next_place(path, staying_after, groups) : slot.place;
    if (slot.places == 0 || next.group == 0) {  // no place, or none that stays (the rest of a cleared group)
        erase(static_cast<size_t>(&slot - slots_.data()));
    } else {
        slot.place = next;
    }
}

void SongPathIndex::erase(size_t at) {
    const size_t mask = slots_.size() - 1;
    slots_[at] = Slot{};
    --used_;
    // Linear probing without markers: an entry further on in the run whose
    // home is not between the hole and itself would no longer be found.
    for (size_t next = (at + 1) & mask; slots_[next].place.group != 0; next = (next + 1) & mask) {
        const size_t home = slots_[next].hash & mask;
        const bool reachable_without = ((next - home) & mask) < ((next - at) & mask);
        if (reachable_without) continue;
        slots_[at] = slots_[next];
        slots_[next] = Slot{};
        at = next;
    }
}

template <class Moves, class To>
void SongPathIndex::move_places(Moves moves, To to) {
    for (Slot& slot : slots_)
        if (slot.place.group != 0 && moves(slot.place)) slot.place = to(slot.place);
}

SongPathIndex::Slot& SongPathIndex::slot_of(std::string_view path, uint64_t hash,
                                            const std::vector<SongGroup>& groups) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.place.group == 0 || (slot.hash == hash && path_at(slot.place, groups) == path)) return slot;
    }
}
