// Which bytes of a media body a Range header asks for. Pure.
#pragma once

#include <cstddef>
#include <string_view>

namespace catalogue {

enum class RangeOutcome {
    Whole,          // no header, or one the service answers with the whole body
    Partial,        // 206 with [first, last]
    Unsatisfiable,  // 416
};

struct ByteRange {
    RangeOutcome outcome = RangeOutcome::Whole;
    size_t first = 0;
    size_t last = 0;  // inclusive
};

// Single ranges only ("bytes=a-b", "bytes=a-", "bytes=-n"); a list of ranges
// or a malformed header is answered with the whole body, as HTTP allows.
ByteRange resolve_byte_range(std::string_view header, size_t length);

}  // namespace catalogue
