#include "platform/ini_file.h"

#include "platform/file_io.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform {

namespace {

// Duplicate sections and keys, odd spacing, quotes, comments, GB18030 values
// (one with a 5C trail byte), CRLF and LF lines, no final line break.
const std::string fixture =
    "; settings\r\n"
    "[Player]\r\n"
    "PlayMode=4\r\n"
    "  volume  =\t 80 \r\n"
    "Empty=\r\n"
    "Zero=0\r\n"
    "PlayMode=1\r\n"
    "NoEquals\r\n"
    "[Setting]\n"
    "FontName=\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA\n"
    "Quoted=\"  spaced  \"\n"
    ";Hidden=1\n"
    "Path=D:\\\x81\x5C\\a=b\n"
    "[player]\r\n"
    "Second=yes\r\n"
    "[ Last ]\r\n"
    "Tail=end";

struct Lookup {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

TEST(IniLookup, FollowsPrivateProfileRules) {
    const Lookup cases[] = {
        {"Player", "PlayMode", "4"},                 // first key wins
        {"PLAYER", "playmode", "4"},                 // names ignore letter case
        {"Player", "volume", "80"},                  // trimmed both sides
        {"Player", "Empty", ""},                     // stored empty is not absent
        {"Player", "Zero", "0"},
        {"Player", "Missing", std::nullopt},
        {"Player", "Second", std::nullopt},          // only the first [Player] counts
        {"Player", "NoEquals", std::nullopt},
        {"Setting", "FontName", "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA"},
        {"Setting", "Quoted", "  spaced  "},
        {"Setting", "Hidden", std::nullopt},        // comment line
        {"Setting", "Path", "D:\\\x81\x5C\\a=b"},    // value keeps later '=' and 5C trail
        {"Last", "Tail", "end"},                     // section name trimmed, no final newline
        {"Nowhere", "Tail", std::nullopt},
        {"", "Tail", std::nullopt},
        {"Last", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini_lookup(fixture, c.section, c.key), c.expected);
    }
}

TEST(IniLookup, TrailBytesAreNotFoldedAsLetters) {
    // 81 5A and 81 7A are different characters; folding 'Z' to 'z' would equate them.
    std::string ini = "[S]\r\n\x81\x5A=first\r\n";
    EXPECT_EQ(ini_lookup(ini, "S", "\x81\x5A"), "first");
    EXPECT_EQ(ini_lookup(ini, "S", "\x81\x7A"), std::nullopt);
}

TEST(IniLookup, LongValuesAreCutAtACharacterBoundary) {
    std::string value = "a" + std::string(6000, '\0');
    for (size_t i = 1; i < value.size(); i += 2) { value[i] = '\xCE'; value[i + 1] = '\xA2'; }
    value.resize(12001);
    std::optional<std::string> read = ini_lookup("[S]\nk=" + value + "\n", "S", "k");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 10239u);  // 1 + 5119 whole characters
    EXPECT_EQ(*read, value.substr(0, 10239));
}

struct Update {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST(IniUpdated, ChangesOneValueAndKeepsEveryOtherByte) {
    const Update cases[] = {
        {"replace in place", "[A]\r\nx = 1 ;c\r\ny=2\r\n", "A", "X", "9", "[A]\r\nX=9\r\ny=2\r\n"},
        {"first duplicate only", "[A]\nx=1\nx=2\n", "A", "x", "3", "[A]\nx=3\nx=2\n"},
        {"new key after last key", "[A]\r\nx=1\r\n\r\n[B]\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\n"},
        {"new key in empty section", "[A]\r\n[B]\r\n", "A", "y", "2", "[A]\r\ny=2\r\n[B]\r\n"},
        {"header without line break", "[A]", "A", "y", "2", "[A]\r\ny=2\r\n"},
        {"last line ends in a lone CR", "[A]\r\nx=1\r", "A", "y", "2", "[A]\r\nx=1\r\r\ny=2\r\n"},
        {"new section appended", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"appended after missing break", "[A]\r\nx=1", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"empty file", "", "BUG", "Start", "OK", "[BUG]\r\nStart=OK\r\n"},
        {"empty value kept", "[A]\r\nx=1\r\n", "A", "x", "", "[A]\r\nx=\r\n"},
        {"gb18030 value", "[A]\r\n", "A", "n", "\x96\x7C", "[A]\r\nn=\x96\x7C\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string after = ini_updated(c.before, c.section, c.key, c.value);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(ini_lookup(after, c.section, c.key), c.value);
    }
}

struct StoredValue {
    const char* name;
    std::string written;
    std::string line;    // the key's line in the file
    std::string read;    // what reads back
};

TEST(IniUpdated, AValueIsOneLineAndReadsBackAsTheFormatSays) {
    const StoredValue cases[] = {
        {"injected section cut", "a\r\n[Evil]\r\nx=1", "k=a", "a"},
        {"LF cut", "a\nb", "k=a", "a"},
        {"lone CR cut", "a\rb", "k=a", "a"},
        {"break first", "\r\nb", "k=", ""},
        {"quotes are the format's", "\"quoted\"", "k=\"quoted\"", "quoted"},
        {"blanks are the format's", "  padded  ", "k=  padded  ", "padded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string after = ini_updated("[S]\r\nk=old\r\n", "S", "k", c.written);
        EXPECT_EQ(after, "[S]\r\n" + c.line + "\r\n");
        EXPECT_EQ(ini_lookup(after, "S", "k"), c.read);
        EXPECT_EQ(ini_lookup(after, "Evil", "x"), std::nullopt);
    }
}

TEST(IniFile, NamesThatCannotReadBackAreRefusedAndTheFileKept) {
    struct Names {
        const char* section;
        const char* key;
        bool storable;
    };
    const Names cases[] = {
        {"S", "a=b", false}, {"S", "[T]", false}, {"S", "a[b", false}, {"S", "a]b", false},
        {"S", ";k", false}, {"S", " k", false}, {"S", "k\t", false}, {"S", "a\r\nb", false},
        {"S", "a\nb", false}, {"S", "", false}, {"a]b", "k", false}, {"[S", "k", false},
        {"S ", "k", false}, {"a\nb", "k", false}, {"", "k", false},
        {"S", "\x81\x5B", true},  // 5B here is a trail byte, not '['
        {"S", "k;", true},
    };
    TempFolder temp;
    auto file = temp.path() / "Setting.ini";
    ASSERT_TRUE(ini_write(file, "S", "k", "1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const std::string before = read_file(file).value_or("");
        EXPECT_EQ(ini_write(file, c.section, c.key, "v"), c.storable);
        if (c.storable) {
            EXPECT_EQ(ini_read(file, c.section, c.key), "v");
            // Written again, the key is replaced and the file does not grow.
            const std::string once = read_file(file).value_or("");
            ASSERT_TRUE(ini_write(file, c.section, c.key, "v"));
            EXPECT_EQ(read_file(file), once);
        } else {
            EXPECT_EQ(read_file(file), before);
            EXPECT_EQ(ini_updated(before, c.section, c.key, "v"), before);
        }
    }
}

TEST(IniFile, ReadsWhatItWritesAndCreatesTheFile) {
    TempFolder temp;
    auto file = temp.path() / "Setting.ini";
    EXPECT_EQ(ini_read(file, "Player", "Volume"), std::nullopt);
    ASSERT_TRUE(ini_write(file, "Player", "Volume", "80"));
    ASSERT_TRUE(ini_write(file, "Player", "Name", ""));
    EXPECT_EQ(ini_read(file, "player", "volume"), "80");
    EXPECT_EQ(ini_read(file, "Player", "Name"), "");
    EXPECT_EQ(read_file(file), "[Player]\r\nVolume=80\r\nName=\r\n");
}

TEST(IniFile, WritingIntoAMissingFolderFails) {
    TempFolder temp;
    EXPECT_FALSE(ini_write(temp.path() / "absent" / "EQ.ini", "EQconfig", "OFF", "x"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "absent"));
}

TEST(IniFile, ConcurrentWritersLoseNoUpdate) {
    TempFolder temp;
    auto file = temp.path() / "BUG.log";
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) ini_write(file, "BUG", "k" + std::to_string(t * 25 + i), std::to_string(i));
        });
    for (auto& w : writers) w.join();
    for (int k = 0; k < 100; ++k) EXPECT_EQ(ini_read(file, "BUG", "k" + std::to_string(k)), std::to_string(k % 25));
}

}  // namespace

}  // namespace platform
