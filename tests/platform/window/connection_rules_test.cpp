#include "platform/window/sdl2/connection_rules.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ConnectionRules, OnlyAFreshQuietFindingSparesThePollItsQuestions) {
    struct Case {
        const char* rule;
        std::optional<ConnectionsFinding> last;
        int64_t now;
        bool expected;
    } cases[] = {
        {"nothing found yet: ask", std::nullopt, 1000, false},
        {"found quiet just now: holds", ConnectionsFinding{false, 1000}, 1000, true},
        {"found quiet within the turn's bound: holds", ConnectionsFinding{false, 1000}, 1000 + kQuietHoldsMs - 1, true},
        {"found quiet too long ago: ask again", ConnectionsFinding{false, 1000}, 1000 + kQuietHoldsMs, false},
        {"found readable: the poll pumps", ConnectionsFinding{true, 1000}, 1000, false},
    };
    for (const Case& c : cases) EXPECT_EQ(quiet_finding_holds(c.last, c.now), c.expected) << c.rule;
}

TEST(ConnectionRules, TheRingStartsOverWithARoundTripOnlyWhenTheServerMayStillReadIt) {
    constexpr size_t capacity = 1000;
    struct Case {
        const char* rule;
        size_t used, bytes;
        uint64_t newest_put, processed;
        std::optional<RingPlace> expected;
    } cases[] = {
        {"an empty ring: at its start", 0, 400, 0, 0, RingPlace{0, false}},
        {"room left: after the last picture", 400, 300, 7, 3, RingPlace{400, false}},
        {"exactly the room left: after it", 700, 300, 9, 3, RingPlace{700, false}},
        {"no room, server behind: over again after a round trip", 700, 301, 9, 8, RingPlace{0, true}},
        {"no room, server has read it all: over again at once", 700, 301, 9, 9, RingPlace{0, false}},
        {"no room, server answered later requests: over again at once", 700, 301, 9, 12, RingPlace{0, false}},
        {"the whole ring: after a round trip", 700, 1000, 9, 8, RingPlace{0, true}},
        {"larger than the ring: not through it", 0, 1001, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<RingPlace> place = place_in_ring(capacity, c.used, c.bytes, c.newest_put, c.processed);
        ASSERT_EQ(place.has_value(), c.expected.has_value()) << c.rule;
        if (!place) continue;
        EXPECT_EQ(place->offset, c.expected->offset) << c.rule;
        EXPECT_EQ(place->round_trip_first, c.expected->round_trip_first) << c.rule;
    }
}

TEST(ConnectionRules, TheRingIsBackedAStepAheadOfThePictures) {
    constexpr size_t step = kRingBackingStep, capacity = 5 * step + step / 2;
    struct Case {
        const char* rule;
        size_t backed, area_end, expected;
    } cases[] = {
        {"the first picture: its step", 0, 100, step},
        {"a picture ending on a step's end: that step only", 0, step, step},
        {"a picture inside what is backed: nothing more", 2 * step, 2 * step - 1, 2 * step},
        {"a picture starting over at the ring's start: nothing more", 3 * step, 50, 3 * step},
        {"a picture crossing into the next step: through it", step, step + 1, 2 * step},
        {"a picture spanning several steps: through the last", step, 3 * step + 7, 4 * step},
        {"the ring's last part, shorter than a step: to its end", 5 * step, 5 * step + 10, capacity},
        {"the whole ring at once", 0, capacity, capacity},
    };
    for (const Case& c : cases) EXPECT_EQ(ring_backed_to(capacity, c.backed, c.area_end), c.expected) << c.rule;
}

TEST(ConnectionRules, TheMemoryItselfIsPassedWhereverTheServerAndTheConnectionTakeIt) {
    struct Case {
        const char* rule;
        SharingOffer offer;
        SharingRoute expected;
    } cases[] = {
        {"no MIT-SHM: through the connection",
         {.extension = false, .major_version = 1, .minor_version = 2, .local_socket = true},
         SharingRoute::Connection},
        {"version 1.2 over a local socket: the file",
         {.extension = true, .major_version = 1, .minor_version = 2, .local_socket = true},
         SharingRoute::PassedFile},
        {"a later major version: the file",
         {.extension = true, .major_version = 2, .minor_version = 0, .local_socket = true},
         SharingRoute::PassedFile},
        {"version 1.1: a segment, proved",
         {.extension = true, .major_version = 1, .minor_version = 1, .local_socket = true},
         SharingRoute::ProvedSegment},
        {"over TCP no file passes: a segment, proved",
         {.extension = true, .major_version = 1, .minor_version = 2, .local_socket = false},
         SharingRoute::ProvedSegment},
        {"files not wanted: a segment, proved",
         {.extension = true, .major_version = 1, .minor_version = 2, .local_socket = true, .files_wanted = false},
         SharingRoute::ProvedSegment},
    };
    for (const Case& c : cases) EXPECT_EQ(sharing_route(c.offer), c.expected) << c.rule;
}

}  // namespace
}  // namespace platform
