#include "platform/call_if_set.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

TEST(CallIfSet, AnEmptySlotDoesNothingAndAnswersTheDefault) {
    EXPECT_EQ(call_if_set(std::function<int(int)>(), 5), 0);
    EXPECT_EQ(call_if_set(std::function<std::string()>()), "");
    EXPECT_EQ(call_if_set(std::function<int*()>()), nullptr);
    call_if_set(std::function<void()>());
}

TEST(CallIfSet, ASetSlotGetsTheArgumentsAndItsAnswerComesBack) {
    std::string seen;
    const std::function<int(const std::string&, int)> hook = [&](const std::string& text, int n) {
        seen = text;
        return n * 2;
    };
    EXPECT_EQ(call_if_set(hook, "abc", 21), 42);
    EXPECT_EQ(seen, "abc");
}
