// One notification as a listener widget receives it: the code and its five
// arguments (omitted ones 0). Plain value, any thread.
#pragma once

#include "widgets/notify_code.h"

#include <cstdint>

struct EventBlock {
    NotifyCode code = NotifyCode::Click;
    int32_t a1 = 0;
    int32_t a2 = 0;
    int32_t a3 = 0;
    int32_t a4 = 0;
    int32_t a5 = 0;
    friend bool operator==(const EventBlock&, const EventBlock&) = default;
};
