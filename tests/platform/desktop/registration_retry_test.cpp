#include "platform/desktop/registration_retry.h"

#include <gtest/gtest.h>

namespace {

using platform::RegistrationOutcome;
using platform::RegistrationStep;

struct RetryCase {
    const char* name;
    platform::RegistrationAttempt attempt;
    RegistrationStep step;
    int delay_ms;
};

void PrintTo(const RetryCase& c, std::ostream* out) { *out << c.name; }

class RegistrationRetry : public testing::TestWithParam<RetryCase> {};

TEST_P(RegistrationRetry, PlansTheNextStep) {
    const RetryCase& c = GetParam();
    const platform::RegistrationPlan plan = platform::plan_registration_retry(c.attempt);
    EXPECT_EQ(plan.step, c.step);
    EXPECT_EQ(plan.delay_ms, c.delay_ms);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RegistrationRetry,
    testing::Values(
        RetryCase{"RegisteredIsDone", {.outcome = RegistrationOutcome::Registered, .failures_before = 3},
                  RegistrationStep::Done, 0},
        RetryCase{"WithoutAWatcherWaitForOne", {.outcome = RegistrationOutcome::NoWatcher, .failures_before = 2},
                  RegistrationStep::WaitForWatcher, 0},
        RetryCase{"ALostBusEndsTrying", {.outcome = RegistrationOutcome::BusLost}, RegistrationStep::Done, 0},
        RetryCase{"AFirstFailureRetriesSoon", {.outcome = RegistrationOutcome::Failed, .failures_before = 0},
                  RegistrationStep::RetryLater, 250},
        RetryCase{"EachFailureInARowDoublesTheDelay", {.outcome = RegistrationOutcome::Failed, .failures_before = 3},
                  RegistrationStep::RetryLater, 2000},
        RetryCase{"TheDelayStopsAtItsCap", {.outcome = RegistrationOutcome::Failed, .failures_before = 7},
                  RegistrationStep::RetryLater, 30000},
        RetryCase{"EndlessFailuresStayAtTheCap", {.outcome = RegistrationOutcome::Failed, .failures_before = 1000000},
                  RegistrationStep::RetryLater, 30000}),
    [](const testing::TestParamInfo<RetryCase>& info) { return info.param.name; });

}  // namespace
