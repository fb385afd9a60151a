// Pure decisions of the X11 backend about its connections to the server:
// when a poll may skip asking them for input, how and where a picture goes
// in the memory shared with the server. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

// What a wait or a poll last found of the connections, and when.
struct ConnectionsFinding {
    bool readable = false;
    int64_t at_ms = 0;
};

// How long a quiet finding holds: the longest a loop's turn keeps input waiting.
constexpr int64_t kQuietHoldsMs = 10;

// Whether a poll may take the connections as quiet without asking them:
// they were found quiet less than kQuietHoldsMs ago. Input that comes
// meanwhile ends the next wait at once.
bool quiet_finding_holds(const std::optional<ConnectionsFinding>& last, int64_t now_ms);

// Where the next picture of `bytes` goes in a ring of `capacity` bytes
// shared with the server, `used` of them taken since it last started over,
// and whether the server must be asked first to finish what it holds: only
// when the ring starts over before the server is known to have read the
// newest picture in it (`newest_put`, a request number, against
// `server_processed`, the last request it is known to have handled).
// Nothing when the picture is larger than the ring.
struct RingPlace {
    size_t offset = 0;
    bool round_trip_first = false;
};
std::optional<RingPlace> place_in_ring(size_t capacity, size_t used, size_t bytes, uint64_t newest_put,
                                       uint64_t server_processed);

// The ring's memory is backed a step at a time, ahead of the pictures: a page
// fault per page as they are first written costs many times one request for
// a step, and backing it all when the ring is made would hold up the first
// window. How far the ring must be backed once a picture ends at `area_end`,
// `backed` bytes of it being backed so far.
constexpr size_t kRingBackingStep = 256 * 1024;
size_t ring_backed_to(size_t capacity, size_t backed, size_t area_end);

// How the memory for pictures is shared with the server. Its file, passed
// over the connection, is the memory itself. A segment is named by an id,
// which the server looks up in its own IPC namespace: where that is not
// ours (a container, a sandbox) it may find another segment, so the server
// must first show that it reads ours. Failing both, pictures go through
// the connection.
enum class SharingRoute { Connection, PassedFile, ProvedSegment };

struct SharingOffer {
    bool extension = false;  // the server has MIT-SHM
    int major_version = 0, minor_version = 0;
    bool local_socket = false;  // only a Unix-domain socket carries files
    bool files_wanted = true;
};

SharingRoute sharing_route(const SharingOffer& offer);

}  // namespace platform
