#include "framework/mmss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FormatMmss, MinutesAndSecondsOfWholeSeconds) {
    struct Case {
        const char* rule;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {"zero", 0, "00:00"},
        {"seconds pad to two digits", 65, "01:05"},
        {"a fraction is cut", 185.9, "03:05"},
        {"minutes are not limited", 3725, "62:05"},
        {"three-digit minutes", 7507, "125:07"},
        {"negative: unknown length", -1, "00:00"},
        {"just below zero", -0.5, "00:00"},
        {"not a number", std::nan(""), "00:00"},
        {"absurdly long stays defined", std::numeric_limits<double>::infinity(), "150000000000000:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(format_mmss(c.seconds), c.text);
    }
}

}  // namespace
