#include "framework/callback_registry.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<CallbackAddress, std::any> routines;
    CallbackAddress next = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

CallbackAddress store_callback(std::any routine) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const CallbackAddress address = r.next++;
    r.routines.emplace(address, std::move(routine));
    return address;
}

std::any stored_callback(CallbackAddress address) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.routines.find(address);
    return it == r.routines.end() ? std::any() : it->second;
}

void forget_callback(CallbackAddress address) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.routines.erase(address);
}
