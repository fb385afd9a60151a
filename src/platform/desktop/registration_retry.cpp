#include "platform/desktop/registration_retry.h"

namespace platform {

RegistrationPlan plan_registration_retry(const RegistrationAttempt& attempt) {
    switch (attempt.outcome) {
    case RegistrationOutcome::Registered:
    case RegistrationOutcome::BusLost: return {};
    case RegistrationOutcome::NoWatcher: return {RegistrationStep::WaitForWatcher, 0};
    case RegistrationOutcome::Failed: break;
    }
    // Doubles from the first delay on each failure in a row, up to the cap.
    int delay_ms = RegistrationLimits::first_delay_ms;
    for (int i = 0; i < attempt.failures_before && delay_ms < RegistrationLimits::max_delay_ms; ++i) delay_ms *= 2;
    if (delay_ms > RegistrationLimits::max_delay_ms) delay_ms = RegistrationLimits::max_delay_ms;
    return {RegistrationStep::RetryLater, delay_ms};
}

}  // namespace platform
