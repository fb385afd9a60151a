#include "platform/percent_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using platform::percent_decoded;
using platform::percent_encoded;

TEST(PercentEncoding, KeepsOnlyUnreservedAsciiBytes) {
    struct Case {
        std::string bytes, encoded;
    };
    const Case cases[] = {
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b+c/d?e&f=g%", "a%20b%2Bc%2Fd%3Fe%26f%3Dg%25"},
        {"\xE6\x9D\xB1", "%E6%9D%B1"},  // UTF-8 bytes, never letters whatever the locale
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(percent_encoded(c.bytes), c.encoded) << c.bytes;
    EXPECT_EQ(percent_encoded("/a b/c", "/"), "/a%20b/c");
}

TEST(PercentEncoding, DecodesEscapesAndRefusesBrokenOnes) {
    struct Case {
        std::string text;
        bool plus_is_space;
        std::optional<std::string> decoded;
    };
    const Case cases[] = {
        {"%E6%9d%B1", false, "\xE6\x9D\xB1"},
        {"a+b", false, "a+b"},
        {"a+b", true, "a b"},
        {"100%", false, std::nullopt},
        {"%4", false, std::nullopt},
        {"%4G", false, std::nullopt},
        {"%41", false, "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(percent_decoded(c.text, c.plus_is_space), c.decoded) << c.text;
}

TEST(PercentEncoding, RoundTripsEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    EXPECT_EQ(percent_decoded(percent_encoded(all)), all);
}
