// Owns one sd-bus slot (an exported object, a match, a pending call):
// dropping it unregisters the object or cancels the call, so no callback
// reaches an owner that is gone. UI thread only.
#pragma once

#include <systemd/sd-bus.h>

#include <memory>

namespace platform {

struct BusSlotRelease {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using BusSlot = std::unique_ptr<sd_bus_slot, BusSlotRelease>;

// Takes a slot out of an sd-bus call that fills an sd_bus_slot**.
class SlotOut {
public:
    explicit SlotOut(BusSlot& target) : target_(target) {}
    ~SlotOut() { target_.reset(raw_); }
    operator sd_bus_slot**() { return &raw_; }

private:
    BusSlot& target_;
    sd_bus_slot* raw_ = nullptr;
};

}  // namespace platform
