#include "playback/album_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/program_path.h"
#include "temp_folder.h"

namespace {

std::string bytes(size_t n) {
    std::string out(n, '\0');
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(i * 7 + 1);
    return out;
}

const std::string separator(album_cache_separator);

TEST(AlbumCache, HalvesSwapAroundTheSeparator) {
    const std::string p1000 = bytes(1000), p1001 = bytes(1001);
    EXPECT_EQ(scramble_halves(p1000), p1000.substr(500) + separator + p1000.substr(0, 500));
    EXPECT_EQ(scramble_halves(p1000).size(), 1024u);
    EXPECT_EQ(scramble_halves(p1001), p1001.substr(500) + separator + p1001.substr(0, 500));
    EXPECT_EQ(scramble_halves(""), separator);
    EXPECT_EQ(scramble_halves("x"), "x" + separator);
    for (const std::string& picture : {p1000, p1001, std::string(), std::string("x")})
        EXPECT_EQ(unscramble_halves(scramble_halves(picture)), picture);
}

TEST(AlbumCache, OnlyOneSeparatorReadsBack) {
    struct Row {
        const char* rule;
        std::string stored;
        std::string picture;
    } rows[] = {
        {"no separator", "abcdef", ""},
        {"empty", "", ""},
        {"one", "cd" + separator + "ab", "abcd"},
        {"two", "a" + separator + "b" + separator + "c", ""},
        {"one at the very end", "ab" + separator, "ab"},
    };
    for (const Row& row : rows) EXPECT_EQ(unscramble_halves(row.stored), row.picture) << row.rule;
}

TEST(AlbumCache, StoresMoreThan800BytesUnderASafeName) {
    TempFolder temp;
    platform::set_program_folder(temp.path());
    EXPECT_FALSE(store_album_picture("Abc", bytes(800)));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "Album" / "Abc.u"));
    EXPECT_TRUE(store_album_picture("Abc", bytes(801)));
    EXPECT_EQ(platform::read_file(temp.path() / "Album" / "Abc.u"), scramble_halves(bytes(801)));
    EXPECT_EQ(read_album_picture("Abc"), bytes(801));
    EXPECT_FALSE(read_album_picture("Nobody"));
    for (const char* singer : {"../../x", "a/b", "..", ""}) {
        EXPECT_TRUE(store_album_picture(singer, bytes(900))) << singer;
        EXPECT_EQ(album_cache_path(singer).parent_path(), temp.path() / "Album") << singer;
        EXPECT_EQ(read_album_picture(singer), bytes(900)) << singer;
    }
    EXPECT_FALSE(std::filesystem::exists(temp.path().parent_path() / "x.u"));
    platform::set_program_folder({});
}

}  // namespace
