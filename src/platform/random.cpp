#include "platform/random.h"

#include <mutex>
#include <random>

namespace platform {
namespace {

struct Engine {
    std::mutex mutex;
    std::mt19937_64 engine{std::random_device{}()};
};

Engine& shared_engine() {
    static Engine e;
    return e;
}

}  // namespace

int32_t random_int(int32_t low, int32_t high) {
    if (high <= low) return low;
    Engine& e = shared_engine();
    std::lock_guard lock(e.mutex);
    return std::uniform_int_distribution<int32_t>(low, high)(e.engine);
}

void seed_random(uint64_t seed) {
    Engine& e = shared_engine();
    std::lock_guard lock(e.mutex);
    e.engine.seed(seed);
}

}  // namespace platform
