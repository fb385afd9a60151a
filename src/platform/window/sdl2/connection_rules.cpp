#include "platform/window/sdl2/connection_rules.h"

#include <algorithm>

namespace platform {

bool quiet_finding_holds(const std::optional<ConnectionsFinding>& last, int64_t now_ms) {
    return last && !last->readable && now_ms - last->at_ms < kQuietHoldsMs;
}

std::optional<RingPlace> place_in_ring(size_t capacity, size_t used, size_t bytes, uint64_t newest_put,
                                       uint64_t server_processed) {
    if (bytes > capacity) return std::nullopt;
    if (used + bytes <= capacity) return RingPlace{used, false};
    return RingPlace{0, server_processed < newest_put};
}

size_t ring_backed_to(size_t capacity, size_t backed, size_t area_end) {
    if (area_end <= backed) return backed;
    const size_t steps = (area_end + kRingBackingStep - 1) / kRingBackingStep;
    return std::min(capacity, steps * kRingBackingStep);
}

SharingRoute sharing_route(const SharingOffer& offer) {
    if (!offer.extension) return SharingRoute::Connection;
    const bool takes_files = offer.major_version > 1 || (offer.major_version == 1 && offer.minor_version >= 2);
    if (takes_files && offer.local_socket && offer.files_wanted) return SharingRoute::PassedFile;
    return SharingRoute::ProvedSegment;
}

}  // namespace platform
