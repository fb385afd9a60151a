// Routines the program hands to the toolkit as numbers: a record that must
// keep an int32 field for a callback stores the address this registry gives
// out, and the caller looks the routine up by that address and its type.
// Addresses are never given out twice in a run; 0 means none. Thread-safe.
#pragma once

#include <any>
#include <cstdint>
#include <functional>

using CallbackAddress = int32_t;

CallbackAddress store_callback(std::any routine);
std::any stored_callback(CallbackAddress address);
void forget_callback(CallbackAddress address);

// The address of `routine`; 0 for an empty one.
template <class Signature>
CallbackAddress callback_address(std::function<Signature> routine) {
    if (!routine) return 0;
    return store_callback(std::move(routine));
}

// The routine at `address`; empty when there is none of this type.
template <class Signature>
std::function<Signature> callback_at(CallbackAddress address) {
    const std::any routine = stored_callback(address);
    const auto* typed = std::any_cast<std::function<Signature>>(&routine);
    return typed ? *typed : std::function<Signature>();
}
