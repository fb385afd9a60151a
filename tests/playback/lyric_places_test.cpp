#include "playback/lyric_places.h"

#include <gtest/gtest.h>

#include <fstream>

#include "library/player_state.h"
#include "platform/code_page.h"
#include "platform/program_path.h"
#include "playback/lyric_file.h"
#include "playback/lyric_reader.h"
#include "playback/lyric_view.h"
#include "temp_folder.h"
#include "gb_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t local = static_cast<int32_t>(SongSource::Local);
constexpr int32_t url = static_cast<int32_t>(SongSource::Kuwo);

TEST(LyricPlaces, BesideTheSongOnlyForALocalAbsolutePath) {
    const fs::path lrc = "/prog/Lrc";
    struct Case {
        const char* rule;
        std::string source;
        int32_t source_type;
        std::optional<fs::path> beside;
    };
    const Case cases[] = {
        {"the extension is replaced", "/music/song.mp3", local, fs::path("/music/song.lrc")},
        {"only the last extension", "/music/a.b.flac", local, fs::path("/music/a.b.lrc")},
        {"a dot in a folder name is no extension", "/music.d/song", local, fs::path("/music.d/song.lrc")},
        {"no dot at all", "/music/song", local, fs::path("/music/song.lrc")},
        {"a name starting with its only dot", "/music/.hidden", local, fs::path("/music/.hidden.lrc")},
        {"Chinese names", gb("/音乐/稻香.mp3"), local, fs::path("/音乐/稻香.lrc")},
        {"a relative path", "song.mp3", local, std::nullopt},
        {"a stream URL", "http://x.example/a/song.mp3", url, std::nullopt},
        {"an absolute path of an online song", "/tmp/song.mp3", url, std::nullopt},
        {"empty", "", local, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(lyric_places(c.source, c.source_type, "t", lrc).beside_song, c.beside);
    }
}

TEST(LyricPlaces, TheProgramCopyStaysInsideLrc) {
    const fs::path lrc = "/prog/Lrc";
    EXPECT_EQ(lyric_places("", local, gb("稻香"), lrc).program_copy, lrc / "稻香.lrc");
    EXPECT_EQ(lyric_places("", local, "../x", lrc).program_copy, lrc / ".._x.lrc");
    EXPECT_EQ(lyric_places("", local, "a/b", lrc).program_copy, lrc / "a_b.lrc");
    EXPECT_EQ(lyric_places("", local, "..", lrc).program_copy, lrc / "_.lrc");
}

class LyricFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_program_folder(program.path());
        fs::create_directories(program.path() / "Lrc");
        saved = player_state;
        player_state.title = gb("稻香");
        player_state.source = gb((songs.path() / "稻香.mp3").string());
        player_state.source_type = local;
        player_state.channel = 7;
    }
    void TearDown() override {
        lyric_view.clear_lines();
        player_state = saved;
        platform::set_program_folder({});
    }
    static void write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string first_text() { return platform::utf16_to_utf8(lyric_view.lines().at(0).text.to_utf16()); }

    TempFolder program;
    TempFolder songs;
    PlayerState saved;
};

TEST_F(LyricFileTest, BesideTheSongFirstThenTheProgramCopy) {
    write(program.path() / "Lrc" / "稻香.lrc", "[00:01]copy");
    load_lyric_file();
    ASSERT_EQ(lyric_view.lines().size(), 1u);
    EXPECT_EQ(first_text(), "copy");
    EXPECT_EQ(lyric_view.channel(), 7u);

    write(songs.path() / "稻香.lrc", "[00:01]beside");
    load_lyric_file();
    ASSERT_EQ(lyric_view.lines().size(), 1u) << "the lines were cleared first";
    EXPECT_EQ(first_text(), "beside");

    player_state.source_type = url;
    load_lyric_file();
    ASSERT_EQ(lyric_view.lines().size(), 1u);
    EXPECT_EQ(first_text(), "copy") << "an online song never looks beside";
}

TEST_F(LyricFileTest, HostileTitlesStayInsideLrc) {
    write(program.path() / "x.lrc", "[00:01]outside");
    write(program.path() / "Lrc" / ".._x.lrc", "[00:01]inside");
    player_state.source_type = url;
    player_state.title = "../x";
    load_lyric_file();
    ASSERT_EQ(lyric_view.lines().size(), 1u);
    EXPECT_EQ(first_text(), "inside");
    fs::create_directories(program.path() / "Lrc" / "a");
    write(program.path() / "Lrc" / "a" / "b.lrc", "[00:01]nested");
    player_state.title = "a/b";
    load_lyric_file();
    EXPECT_TRUE(lyric_view.lines().empty());
}

TEST_F(LyricFileTest, NoFileOrATooLargeOneLeavesNoLines) {
    load_lyric_file();
    EXPECT_TRUE(lyric_view.lines().empty());
    write(songs.path() / "稻香.lrc", "[00:01]a\n" + std::string(max_lyric_file_bytes, 'x'));
    load_lyric_file();
    EXPECT_TRUE(lyric_view.lines().empty());
}

TEST_F(LyricFileTest, ALyricWithoutOffsetTagResetsTheOffset) {
    write(songs.path() / "稻香.lrc", "[offset:500]\n[00:01]a");
    load_lyric_file();
    EXPECT_EQ(lyric_view.offset_ms(), 500);
    write(songs.path() / "稻香.lrc", "[00:01]a");
    load_lyric_file();
    EXPECT_EQ(lyric_view.offset_ms(), 0);
}

// The file system's own bytes are used: a name that is no UTF-8 goes too.
TEST(LyricPlaces, RemovingALyricFileSaysWhetherOneWent) {
    TempFolder folder;
    for (const char* name : {"稻香.lrc", "\xFF\xFE.lrc"}) {
        const fs::path file = folder.path() / name;
        std::ofstream(file) << "[00:01]a";
        EXPECT_TRUE(remove_lyric_file(file)) << name;
        EXPECT_FALSE(fs::exists(file)) << name;
        EXPECT_FALSE(remove_lyric_file(file)) << name;
    }
}

}  // namespace
