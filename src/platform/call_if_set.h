// Hooks and installed calls are std::function slots that may stay empty (a
// test or a build without that part): an empty one does nothing and answers
// its result type's default.
#pragma once

#include <utility>

template <class Call, class... Args>
auto call_if_set(const Call& call, Args&&... args) {
    using Result = decltype(call(std::forward<Args>(args)...));
    if (!call) return Result();
    return call(std::forward<Args>(args)...);
}
