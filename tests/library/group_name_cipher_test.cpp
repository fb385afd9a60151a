#include "library/group_name_cipher.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/code_page.h"
#include "platform/random.h"
#include "gb_text.h"

namespace {

SaltSource fixed_salt(std::string salt) {
    return [salt] { return salt; };
}

struct KnownAnswer {
    const char* label;
    std::string name;
    std::string salt;
    std::string table;
};

TEST(GroupNameCipher, KnownAnswers) {
    const KnownAnswer cases[] = {
        {"default list AA", gb("默认播放列表"), "AA", "AABMGEAOLKBLJIKMJOLILGKKMP"},
        {"default list AB", gb("默认播放列表"), "AB", "ABCKIEDAODPNBHMEJHELBHCGJF"},
        {"default list ZZ", gb("默认播放列表"), "ZZ", "ZZAGBELFILAANMEPDOLJPALDKJ"},
        {"one byte", "A", "AA", "AAJJ"},
        {"ascii with blank", "My List", "QK", "QKHMGEDBMDLKLGOE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(encipher_group_name_once(c.name, group_name_key, c.salt), c.table);
        EXPECT_EQ(encipher_group_name(c.name, group_name_key, {}, fixed_salt(c.salt)), c.table);
        EXPECT_EQ(decipher_group_name(c.table, group_name_key), c.name);
    }
}

TEST(GroupNameCipher, EveryNameRoundTripsWithLettersInRange) {
    std::string long_name;
    for (int n = 0; n < 140; ++n) long_name += gb("歌");  // 280 bytes: i wraps from 256 back to 2
    std::string all_bytes;
    for (int b = 1; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
    const std::pair<const char*, std::string> cases[] = {
        {"chinese", gb("我的收藏")},
        {"digits", "2024"},
        {"punctuation and quotes", "Test's \"list\"; --"},
        {"sql text", "x');DROP TABLE t;--"},
        {"emoji (four-byte GB18030)", gb("🎵 歌单")},
        {"trail byte 0x7C", gb("東京")},
        {"rare CJK", gb("𠀀")},
        {"blank", " "},
        {"nul byte", std::string("a\0b", 3)},
        {"every byte", all_bytes},
        {"long", long_name},
    };
    for (const auto& [label, name] : cases) {
        SCOPED_TRACE(label);
        const std::string table = encipher_group_name(name, group_name_key);
        ASSERT_EQ(table.size(), 2 + 2 * name.size());
        for (size_t n = 0; n < table.size(); ++n) {
            EXPECT_GE(table[n], 'A');
            EXPECT_LE(table[n], n < 2 ? 'Z' : 'P') << "at " << n;
        }
        EXPECT_EQ(decipher_group_name(table, group_name_key), name);
    }
}

TEST(GroupNameCipher, EmptyAndRepeatCounts) {
    EXPECT_EQ(encipher_group_name("", group_name_key), "");
    EXPECT_EQ(decipher_group_name("", group_name_key), "");
    EXPECT_EQ(encipher_group_name("abc", group_name_key, 0), "abc");
    EXPECT_EQ(decipher_group_name("abc", group_name_key, 0), "abc");

    const std::string twice = encipher_group_name("abc", group_name_key, 2);
    EXPECT_EQ(twice.size(), 2 + 2 * (2 + 2 * 3u));
    EXPECT_EQ(decipher_group_name(twice, group_name_key, 2), "abc");
    EXPECT_EQ(decipher_group_name(decipher_group_name(twice, group_name_key), group_name_key), "abc");
}

TEST(GroupNameCipher, SaltIsDrawnEachTime) {
    platform::seed_random(7);
    std::set<std::string> tables;
    for (int n = 0; n < 20; ++n) {
        const std::string table = encipher_group_name(gb("默认播放列表"), group_name_key);
        EXPECT_EQ(table.size(), 26u);
        EXPECT_EQ(decipher_group_name(table, group_name_key), gb("默认播放列表"));
        tables.insert(table);
    }
    EXPECT_GT(tables.size(), 10u);
}

TEST(GroupNameCipher, LetterHelpers) {
    EXPECT_EQ(byte_to_letters(0x00), "AA");
    EXPECT_EQ(byte_to_letters(0x7F), "HP");
    EXPECT_EQ(byte_to_letters(0xFF), "PP");
    std::string text;
    EXPECT_EQ(letters_to_number("PP", &text), 255);
    EXPECT_EQ(text, "255");
    EXPECT_EQ(letters_to_number("hp"), 127);
    EXPECT_EQ(letters_to_number("Z"), 25);
    EXPECT_EQ(letters_to_number("?"), -1);
    EXPECT_EQ(letters_to_number(""), 0);
}

TEST(GroupNameCipher, ForeignTableNamesNeverFail) {
    // Names the cipher did not make: odd length, letters past "P", non-letters.
    for (std::string_view name : {"AAJ", "ZZZZ", "sqlite_sequence", "A", "m1", "a b!"}) {
        SCOPED_TRACE(name);
        const std::string text = decipher_group_name(name, group_name_key);
        EXPECT_EQ(text.size(), name.size() < 2 ? 0 : (name.size() - 1) / 2);
    }
}

}  // namespace
