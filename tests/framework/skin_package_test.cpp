#include "framework/skin_package.h"

#include "temp_folder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <functional>

namespace {

using namespace std::string_literals;

const std::string separator = "@#$---@#$Kj5729@#$---@#$";
const std::string marker = "\r\n\xA1\xB6music\xA3\xC0XS<<End>>RT\xA3\xC0music\xA1\xB7\r\n"s;

// An independent writer of the file format, byte by byte from its layout, so
// the tests do not check the package against itself.
std::string i32(int64_t v) {
    std::string out;
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF));
    return out;
}

std::string zlib_stream(const std::string& content) {
    uLongf length = compressBound(content.size());
    std::string out(length, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(content.data()),
             content.size());
    out.resize(length);
    return out;
}

std::string block(const std::string& payload, const std::string& prefix = "", std::optional<int64_t> n = {}) {
    std::string content = prefix + marker + payload;
    return i32(0x033E0F0D) + i32(n.value_or(content.size())) + zlib_stream(content);
}

std::string scrambled(const std::string& data) {
    size_t h = data.size() / 2;
    return data.substr(h) + separator + data.substr(0, h);
}

std::string record(const std::string& name, const std::string& stored, int32_t v1 = 0, int32_t v2 = 0) {
    return i32(name.size() + stored.size() + 13) + name + '\0' + i32(v1) + i32(v2) + i32(stored.size()) + stored;
}

std::string image(int64_t count, const std::string& header, const std::string& records) {
    return "Zembrol_2015\0\0\0\0\0"s + i32(count) + i32(header.size()) + header + records;
}

// Written by the format's reference generator: header "皮肤", entries
// ("\cur\Arrow.cur", "CUR!", 7, -3) and ("\東\x.png", "\x89PNG").
const std::string reference_image =
    "\x5A\x65\x6D\x62\x72\x6F\x6C\x5F\x32\x30\x31\x35\x00\x00\x00\x00\x00\x02\x00\x00"
    "\x00\x04\x00\x00\x00\xC6\xA4\xB7\xF4\x66\x00\x00\x00\x5C\x63\x75\x72\x5C\x41\x72"
    "\x72\x6F\x77\x2E\x63\x75\x72\x00\x07\x00\x00\x00\xFD\xFF\xFF\xFF\x4B\x00\x00\x00"
    "\x1B\xD7\xBC\x14\x3B\xBB\xA0\x90\xC5\x07\xC0\x62\x0B\xB7\xF3\x72\x39\x87\x06\x29"
    "\x02\x00\x19\x4B\x0E\x4D\x40\x23\x24\x2D\x2D\x2D\x40\x23\x24\x4B\x6A\x35\x37\x32"
    "\x39\x40\x23\x24\x2D\x2D\x2D\x40\x23\x24\x0D\x0F\x3E\x03\x25\x00\x00\x00\x78\x9C"
    "\xE3\xE5\x5A\xB8\x2D\xB7\xB4\x38\x33\x79\xF1\x81\x88\x60\x1B\x61\x00\x00\x00\x5C"
    "\x96\x7C\x5C\x78\x2E\x70\x6E\x67\x00\x00\x00\x00\x00\x00\x00\x00\x00\x4B\x00\x00"
    "\x00\x1B\xD7\xBC\x14\x3B\xBB\xA0\x90\xC5\x07\xC0\x62\x0B\xB7\xF3\x72\x75\x06\xF8"
    "\xB9\x03\x00\x1A\x72\x0E\xB0\x40\x23\x24\x2D\x2D\x2D\x40\x23\x24\x4B\x6A\x35\x37"
    "\x32\x39\x40\x23\x24\x2D\x2D\x2D\x40\x23\x24\x0D\x0F\x3E\x03\x25\x00\x00\x00\x78"
    "\x9C\xE3\xE5\x5A\xB8\x2D\xB7\xB4\x38\x33\x79\xF1\x81\x88\x60\x1B"s;

const std::string east_name = "\\\x96\x7C\\x.png";  // 東: its trail byte is '|'

SkinPackage two_entry_package() {
    SkinPackage p;
    p.set_header_text("\xC6\xA4\xB7\xF4");
    p.add_entry("\\cur\\Arrow.cur", SkinPackage::pack_payload("CUR!"), 7, -3);
    p.add_entry(east_name, SkinPackage::pack_payload("\x89PNG"));
    return p;
}

TEST(SkinPackage, ReadsAndWritesTheReferenceImageByteForByte) {
    SkinPackage loaded;
    ASSERT_TRUE(loaded.load_bytes(reference_image));
    EXPECT_EQ(loaded.header_text(), "\xC6\xA4\xB7\xF4");
    EXPECT_EQ(loaded.entry_count(), 2);
    EXPECT_EQ(loaded.entry_data({.name = "\\cur\\Arrow.cur"}), "CUR!");
    EXPECT_EQ(loaded.entry_value1({.name = "\\cur\\Arrow.cur"}), 7);
    EXPECT_EQ(loaded.entry_value2({.name = "\\cur\\Arrow.cur"}), -3);
    EXPECT_EQ(loaded.entry_data({.name = east_name}), "\x89PNG");
    EXPECT_EQ(loaded.save_bytes(), reference_image);
    EXPECT_EQ(two_entry_package().save_bytes(), reference_image);
}

TEST(SkinPackage, WriterFollowsTheLayout) {
    SkinPackage p;
    std::vector<SkinPackageEntry> entries = {{"\\a", 1, 2, scrambled("xyz")}, {"\\bb", -1, 0, ""}};
    p.set_contents("hdr", entries);
    EXPECT_EQ(p.save_bytes(), image(2, "hdr", record("\\a", scrambled("xyz"), 1, 2) + record("\\bb", "", -1, 0)));
    // Every reader ends a name at its first zero byte, so the writer does too.
    p.set_entry_name({.index = 1}, "\\a\0tail"s);
    SkinPackage reread;
    ASSERT_TRUE(reread.load_bytes(p.save_bytes()));
    EXPECT_EQ(reread.entry_name({.index = 1}), "\\a");
}

TEST(SkinPackage, SavedFileLoadsBackTheSame) {
    TempFolder folder;
    SkinPackage p = two_entry_package();
    p.add_entry("\\icons\\loading.jpg", SkinPackage::pack_payload(std::string(5000, 'j')), 1, 2, 1);
    std::filesystem::path file = folder.path() / "index.skn";
    ASSERT_TRUE(p.save_file(file));
    SkinPackage loaded;
    ASSERT_TRUE(loaded.load_file(file));
    EXPECT_EQ(loaded.save_bytes(), p.save_bytes());
    EXPECT_EQ(loaded.entry_name({.index = 1}), "\\icons\\loading.jpg");
    EXPECT_EQ(loaded.entry_data({.index = 1}), std::string(5000, 'j'));
    EXPECT_FALSE(loaded.load_file(folder.path() / "missing.skn"));
    EXPECT_EQ(loaded.entry_count(), 3);
    EXPECT_FALSE(p.save_file(folder.path() / "no-such-folder" / "index.skn"));
}

TEST(SkinPackage, EmptyPackageLoadsAndEveryLookupGivesItsDefault) {
    SkinPackage p = two_entry_package();
    ASSERT_TRUE(p.load_bytes(image(0, "", "")));
    EXPECT_EQ(p.entry_count(), 0);
    EXPECT_EQ(p.header_text(), "");
    EXPECT_EQ(p.entry_value1({}), -1);
    EXPECT_EQ(p.entry_value2({.index = 1}), -1);
    EXPECT_EQ(p.entry_name({}), "");
    EXPECT_EQ(p.entry_data({.name = "\\x"}), "");
    EXPECT_FALSE(p.set_entry_value1({}, 5));
}

TEST(SkinPackage, MagicIsTheTextUpToItsFirstZeroByte) {
    std::string any_tail = image(0, "h", "");
    any_tail.replace(13, 4, "\x01\x02\x03\x04");
    SkinPackage p;
    EXPECT_TRUE(p.load_bytes(any_tail));
    std::string longer = image(0, "h", "");
    longer[12] = 'X';
    EXPECT_FALSE(p.load_bytes(longer));
    std::string other = image(0, "h", "");
    other[0] = 'z';
    EXPECT_FALSE(p.load_bytes(other));
}

TEST(SkinPackage, DamagedImagesAreRefusedAndKeepThePreviousContents) {
    const std::string good_record = record("\\n", scrambled(block("p")), 1, 2);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"count -1", image(-1, "", "")},
        {"count beyond the bytes", image(0x7FFFFFFF, "", good_record)},
        {"one record short", image(2, "", good_record)},
        {"header length negative", image(0, "", "").replace(21, 4, i32(-1))},
        {"header past the end", image(0, "", "").replace(21, 4, i32(100))},
        {"record length negative", image(1, "", good_record).replace(25, 4, i32(-5))},
        {"record length past the end", image(1, "", good_record).replace(25, 4, i32(good_record.size()))},
        {"record length too small", image(1, "", good_record).replace(25, 4, i32(good_record.size() - 5))},
        {"record length below its fields", image(1, "", i32(3) + "\\n\0"s + "ab")},
        {"data length negative", image(1, "", good_record).replace(25 + 4 + 3 + 8, 4, i32(-1))},
        {"data length past the record", image(1, "", good_record).replace(25 + 4 + 3 + 8, 4, i32(1000))},
        {"name without its zero byte", image(1, "", i32(13) + std::string(13, 'x'))},
        {"17 bytes", image(0, "", "").substr(0, 17)},
        {"24 bytes", image(0, "", "").substr(0, 24)},
        {"16 bytes", image(0, "", "").substr(0, 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkinPackage p = two_entry_package();
        EXPECT_FALSE(p.load_bytes(c.bytes));
        EXPECT_EQ(p.save_bytes(), reference_image);
    }
}

TEST(SkinPackage, EveryCutShortImageIsRefused) {
    for (size_t length = 0; length < reference_image.size(); ++length) {
        SkinPackage p;
        EXPECT_FALSE(p.load_bytes(reference_image.substr(0, length))) << length;
        EXPECT_EQ(p.entry_count(), 0);
    }
}

TEST(SkinPackage, BytesAfterTheLastRecordAreIgnored) {
    SkinPackage p;
    EXPECT_TRUE(p.load_bytes(reference_image + "trailing"));
    EXPECT_EQ(p.entry_count(), 2);
}

TEST(SkinPackage, ChoosingAnEntry) {
    SkinPackage p;
    p.add_entry("\\a", "one", 10, 20);
    p.add_entry("\\b", "two", 11, 20);
    p.add_entry("\\a", "three", 12, 21);
    struct Case {
        const char* name;
        SkinEntryChoice choice;
        int32_t value1;
    };
    const Case cases[] = {
        {"no key: the first", {}, 10},
        {"index wins over keys", {.index = 2, .name = "\\a"}, 11},
        {"index out of range, no key", {.index = 9}, 10},
        {"index out of range, with key", {.index = 0, .name = "\\b"}, 11},
        {"duplicate names: the first", {.name = "\\a"}, 10},
        {"every key must match", {.name = "\\a", .value2 = 21}, 12},
        {"data compares the stored form", {.data = SkinPackage::scramble_entry_data("two")}, 11},
        {"plain data is no key", {.data = "two"}, -1},
        {"nothing matches", {.name = "\\A"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(p.entry_value1(c.choice), c.value1);
    }
    // The key of the field being read takes no part.
    EXPECT_EQ(p.entry_value1({.value1 = 12}), 10);
    EXPECT_EQ(p.entry_name({.name = "\\b"}), "\\a");
}

TEST(SkinPackage, SettersChangeOnlyTheChosenEntry) {
    SkinPackage p;
    p.add_entry("\\a", "", 1, 2);
    p.add_entry("\\b", "", 3, 4);
    EXPECT_TRUE(p.set_entry_value1({.name = "\\b"}, 30));
    EXPECT_TRUE(p.set_entry_value2({.value1 = 30}, 40));
    EXPECT_TRUE(p.set_entry_name({.value2 = 40}, "\\c"));
    EXPECT_TRUE(p.set_entry_data({.name = "\\c"}, SkinPackage::pack_payload("new")));
    EXPECT_FALSE(p.set_entry_value1({.name = "\\b"}, 5));
    EXPECT_EQ(p.entry_value1({.index = 1}), 1);
    EXPECT_EQ(p.entry_value2({.index = 1}), 2);
    EXPECT_EQ(p.entry_name({.index = 2}), "\\c");
    EXPECT_EQ(p.entry_value1({.name = "\\c"}), 30);
    EXPECT_EQ(p.entry_data({.value2 = 40}), "new");
}

TEST(SkinPackage, AddEntryPositions) {
    struct Case {
        std::optional<int32_t> position;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {std::nullopt, {"\\1", "\\2", "\\new"}}, {3, {"\\1", "\\2", "\\new"}}, {1, {"\\new", "\\1", "\\2"}},
        {2, {"\\1", "\\new", "\\2"}},           {0, {"\\1", "\\2"}},          {4, {"\\1", "\\2"}},
        {-1, {"\\1", "\\2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position.value_or(-99));
        SkinPackage p;
        p.add_entry("\\1");
        p.add_entry("\\2");
        p.add_entry("\\new", "", 0, 0, c.position);
        std::vector<std::string> names;
        for (int32_t i = 1; i <= p.entry_count(); ++i) names.push_back(p.entry_name({.index = i}));
        EXPECT_EQ(names, c.names);
    }
}

TEST(SkinPackage, ScrambleSwapsHalvesAroundTheSeparator) {
    EXPECT_EQ(SkinPackage::scramble_entry_data("abc"), "bc" + separator + "a");
    EXPECT_EQ(SkinPackage::scramble_entry_data("abcd"), "cd" + separator + "ab");
    EXPECT_EQ(SkinPackage::scramble_entry_data(""), separator);
    const std::string round_trips[] = {
        "", "a", "ab", "abc", "abcd", separator, "x" + separator, separator + separator + "yz", std::string(1, '\0'),
    };
    for (const auto& data : round_trips) {
        EXPECT_EQ(SkinPackage::unscramble_entry_data(SkinPackage::scramble_entry_data(data)), data) << data;
    }
}

TEST(SkinPackage, StoredFormWithoutTheSeparatorInPlaceGivesNothing) {
    const std::string cases[] = {"", "short", "no separator here at all, long enough to hold one",
                                 "ab" + separator + "cdef", "abcdef" + separator + "a"};
    for (const auto& stored : cases) EXPECT_EQ(SkinPackage::unscramble_entry_data(stored), "") << stored;
}

TEST(SkinPackage, MarkerTrailer) {
    const std::string whole = block("payload");
    struct Case {
        const char* name;
        std::string block;
        std::string payload;
    };
    const Case cases[] = {
        {"payload", block("PNGDATA"), "PNGDATA"},
        {"prefix before the marker", block("x", "some prefix"), "x"},
        {"first marker wins", block("a" + marker + "b"), "a" + marker + "b"},
        {"marker ends the content", block(""), ""},
        {"content exactly twice n", block("12345", "", (marker.size() + 5) / 2), "12345"},
        {"content longer than twice n", block("123456", "", (marker.size() + 6) / 2), ""},
        {"huge n with a small stream", block("ok", "", 0x7FFFFFFF), "ok"},
        {"n zero", block("x", "", 0), ""},
        {"n negative", block("x", "", -4), ""},
        {"wrong magic", "\x0E" + block("x").substr(1), ""},
        {"stream cut short", whole.substr(0, whole.size() - 3), ""},
        {"not a stream", i32(0x033E0F0D) + i32(10) + "garbage!!", ""},
        {"no marker", i32(0x033E0F0D) + i32(40) + zlib_stream(std::string(40, 'c')), ""},
        {"header only", i32(0x033E0F0D) + i32(10), ""},
        {"seven bytes", block("x").substr(0, 7), ""},
        {"plain bytes", "just a file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SkinPackage::read_marker_trailer(c.block), c.payload);
    }
}

TEST(SkinPackage, InflationStopsAtItsCap) {
    std::string content = marker + std::string(SkinPackage::max_content_bytes, 'z');
    std::string over_cap = i32(0x033E0F0D) + i32(content.size()) + zlib_stream(content);
    EXPECT_EQ(SkinPackage::read_marker_trailer(over_cap), "");
    std::string at_cap = SkinPackage::pack_payload(std::string(SkinPackage::max_content_bytes - marker.size(), 'z'));
    EXPECT_EQ(SkinPackage::read_marker_trailer(at_cap).size(), SkinPackage::max_content_bytes - marker.size());
}

TEST(SkinPackage, EntryDataPeelsAllThreeLayers) {
    SkinPackage p;
    p.set_contents("h", {{"\\raw", 0, 0, block("raw")}, {"\\ok", 0, 0, scrambled(block("fine"))}});
    p.add_entry("\\plain", "not a packed block");
    p.add_entry("\\one", SkinPackage::pack_payload("1"));
    EXPECT_EQ(p.entry_data({.name = "\\raw"}), "");
    EXPECT_EQ(p.entry_data({.name = "\\ok"}), "fine");
    EXPECT_EQ(p.entry_data({.name = "\\plain"}), "");
    EXPECT_EQ(p.entry_data({.name = "\\one"}), "1");
}

TEST(SkinPackage, CloneIsDeepAndReleaseEmpties) {
    SkinPackage p = two_entry_package();
    SkinPackage copy = p.clone();
    copy.set_header_text("other");
    copy.set_entry_value1({.index = 1}, 99);
    EXPECT_EQ(p.save_bytes(), reference_image);
    p.release();
    EXPECT_EQ(p.entry_count(), 0);
    EXPECT_EQ(p.header_text(), "");
}

}  // namespace
