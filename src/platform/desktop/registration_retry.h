// When the tray item asks the StatusNotifierWatcher to register it again.
//
// Pure: the outcome of one registration attempt and how many attempts had
// failed in a row before it go in, the next step comes out; the item carries
// it out. Any thread.
#pragma once

namespace platform {

enum class RegistrationOutcome {
    Registered,
    NoWatcher,  // nobody owns the watcher's name: its arrival starts the next attempt
    Failed,     // an error answer, no answer in time, or the call could not be sent
    BusLost,
};

struct RegistrationAttempt {
    RegistrationOutcome outcome = RegistrationOutcome::Registered;
    int failures_before = 0;  // failed attempts in a row before this one
};

enum class RegistrationStep {
    Done,            // registered, or nothing more can be done on this connection
    WaitForWatcher,  // nothing until a watcher takes the name
    RetryLater,      // again after delay_ms, while the same watcher stays
};

struct RegistrationPlan {
    RegistrationStep step = RegistrationStep::Done;
    int delay_ms = 0;
};

struct RegistrationLimits {
    static constexpr int first_delay_ms = 250;
    static constexpr int max_delay_ms = 30000;
    // The watcher answers a registration quickly; the call does not block, so
    // a slow answer under load need not count as a failure.
    static constexpr int answer_timeout_ms = 5000;
};

RegistrationPlan plan_registration_retry(const RegistrationAttempt& attempt);

}  // namespace platform
