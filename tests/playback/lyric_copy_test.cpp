// The program's copy of a fetched lyric: stored where the lyric reader looks,
// and only when the reader would read it.
#include "playback/lyric_copy.h"

#include "platform/file_io.h"
#include "platform/program_path.h"
#include "playback/lyric_places.h"
#include "playback/lyric_reader.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

class LyricCopy : public ::testing::Test {
protected:
    void SetUp() override {
        previous = platform::program_folder();
        platform::set_program_folder(program.path());
    }
    void TearDown() override { platform::set_program_folder(previous); }
    std::filesystem::path copy_of(std::string_view title) { return lyric_places({}, 0, title, lrc_folder()).program_copy; }

    TempFolder program;
    std::filesystem::path previous;
};

TEST_F(LyricCopy, OnlyALyricTheReaderWouldReadIsStored) {
    struct Case {
        const char* rule;
        std::string title;
        size_t bytes;
        bool stored;
    };
    const Case cases[] = {
        {"an empty lyric", "empty", 0, false},
        {"a lyric at the reader's limit", "at limit", max_lyric_file_bytes, true},
        {"a lyric over the reader's limit", "over limit", max_lyric_file_bytes + 1, false},
        {"a title with a slash", "AC/DC", 10, true},
    };
    for (const Case& c : cases) {
        const std::string lyric(c.bytes, 'x');
        EXPECT_EQ(store_lyric_copy(c.title, lyric), c.stored) << c.rule;
        const auto read = platform::read_file(copy_of(c.title), max_lyric_file_bytes);
        EXPECT_EQ(read.has_value(), c.stored) << c.rule;
        if (read) {
            EXPECT_EQ(*read, lyric) << c.rule;
        }
    }
}

}  // namespace
