#include "library/folder_scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/scan_fixture.h"
#include "platform/audio/audio_system.h"

namespace {

using scan_test::put_file;
namespace fs = std::filesystem;

TEST(FolderScanNames, TitleAndArtist) {
    struct Case {
        const char* name;
        std::string path, title, artist;
    };
    const std::string unknown = gb("未知歌手");
    const Case cases[] = {
        {"singer and song", "/m/Singer - Song.mp3", "Singer - Song", "Singer "},
        {"song alone", "/m/Song.mp3", "Song", unknown},
        {"three parts", "/m/A - B - Song.mp3", "A - B - Song", unknown},
        {"dash inside the singer", "/m/A-B - Song.mp3", "A-B - Song", "A"},
        {"trail bytes 7C", gb("/m/周杰伦 - 東風破.wav"), gb("周杰伦 - 東風破"), gb("周杰伦 ")},
        {"quote", "/m/Don't Stop.mp3", "Don't Stop", unknown},
        {"bar", "/m/A|B - C.flac", "A|B - C", "A|B "},
        {"dots", "/m/a.b - c.mp3", "a.b - c", "a.b "},
        {"backslash is a letter of the name", "/m/back\\slash.mp3", "back\\slash", unknown},
        {"backslash before the singer's dash", "/m/A\\B - C.mp3", "A\\B - C", "A\\B "},
        {"trail byte 5C", "/m/\x81\x5C.mp3", "\x81\x5C", unknown},
    };
    for (const Case& c : cases) {
        TitleArtist got = title_and_artist(c.path);
        EXPECT_EQ(got.title, c.title) << c.name;
        EXPECT_EQ(got.artist, c.artist) << c.name;
    }
}

TEST(FolderScanNames, PatternsMatchInEitherCase) {
    EXPECT_EQ(split_scan_patterns().size(), 16u);
    EXPECT_EQ(split_scan_patterns()[4], "*.flac");
    struct Case {
        const char *name, *pattern;
        bool match;
    };
    const Case cases[] = {
        {"a.mp3", "*.mp3", true}, {"A.MP3", "*.mp3", true}, {"a.mp3x", "*.mp3", false},
        {"a.wave", "*.wav", false}, {"a.wave", "*.wave", true}, {"x", "*.*", false},
        {"x.y", "*.*", true}, {"ab.au", "?b.au", true}, {".mp3", "*.mp3", true},
    };
    for (const Case& c : cases) EXPECT_EQ(matches_pattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(FolderScanNames, DurationText) {
    struct Case {
        const char* name;
        std::optional<double> seconds;
        const char* text;
    };
    const Case cases[] = {
        {"minutes and seconds", 185.9, "03:05"},
        {"over an hour", 3725, "62:05"},
        {"does not open", std::nullopt, "00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_duration_text("x", [&](const fs::path&) { return c.seconds; }), c.text) << c.name;

    TempFolder temp;
    platform::AudioSystem audio;
    DurationProbe probe = [&](const fs::path& path) { return audio.probe_duration(path); };
    put_file(temp.path() / "long.wav", silent_wav(185, 100));
    put_file(temp.path() / "x.mp3", std::string(3000, 'g'));
    EXPECT_EQ(file_duration_text(temp.path() / "long.wav", probe), "03:05");
    EXPECT_EQ(file_duration_text(temp.path() / "x.mp3", probe), "00:00");
    EXPECT_EQ(file_duration_text(temp.path() / "gone.mp3", probe), "00:00");
}

// ---- the walk ---------------------------------------------------------------------

struct Walk {
    std::vector<std::string> files;  // "relative path n"
    WalkSummary summary;
};

Walk walk(const fs::path& root, WalkOptions options = {}, const FolderLister& lister = list_folder) {
    Walk result;
    std::atomic<bool> stop{false};
    result.summary = walk_folder(
        root, options,
        [&](WalkedFile file) {
            result.files.push_back(file.path.lexically_relative(root).string() + " " + std::to_string(file.folder) + "." +
                                   std::to_string(file.n));
        },
        stop, lister);
    return result;
}

struct FolderWalk : testing::Test {
    void SetUp() override {
        for (const char* name : {"b.wav", "a.mp3", "C.MP3", ".hidden.mp3", "note.txt", "sub1/x.wav",
                                 "sub1/.h.wav", ".hid/y.mp3", "sub2/deeper/z.au"})
            put_file(root() / name);
        fs::create_directories(root() / "empty");
    }
    const fs::path& root() const { return temp.path(); }
    TempFolder temp;
};

TEST_F(FolderWalk, PatternByPatternThenSortedSubfolders) {
    using Files = std::vector<std::string>;
    Walk all = walk(root());
    EXPECT_EQ(all.files, (Files{".hidden.mp3 1.1", "C.MP3 1.2", "a.mp3 1.3", "b.wav 1.4", ".hid/y.mp3 2.1",
                                "sub1/.h.wav 4.1", "sub1/x.wav 4.2", "sub2/deeper/z.au 6.1"}));
    // Hidden files still take their place in the count.
    EXPECT_EQ(walk(root(), {.include_hidden = false}).files,
              (Files{"C.MP3 1.2", "a.mp3 1.3", "b.wav 1.4", "sub1/x.wav 3.2", "sub2/deeper/z.au 5.1"}));
    EXPECT_EQ(walk(root(), {.include_hidden = true, .subfolders = false}).files,
              (Files{".hidden.mp3 1.1", "C.MP3 1.2", "a.mp3 1.3", "b.wav 1.4"}));
    EXPECT_EQ(walk(root(), {.include_hidden = false, .subfolders = false}).files,
              (Files{"C.MP3 1.2", "a.mp3 1.3", "b.wav 1.4"}));
}

TEST_F(FolderWalk, LinksAreFollowedButNoFolderTwice) {
    fs::create_directory_symlink(root(), root() / "sub1" / "loop");
    fs::create_directory_symlink(root() / "sub1", root() / "again");
    fs::create_symlink(root() / "nowhere.mp3", root() / "dangling.mp3");
    fs::create_symlink(root() / "a.mp3", root() / "linked.mp3");
    Walk all = walk(root(), {.include_hidden = false});
    EXPECT_EQ(all.files, (std::vector<std::string>{"C.MP3 1.2", "a.mp3 1.3", "linked.mp3 1.4", "b.wav 1.5",
                                                   "again/x.wav 2.2", "sub2/deeper/z.au 5.1"}));
}

TEST_F(FolderWalk, NamesThatAreNotUtf8AreCountedAndLeftOut) {
    put_file(root() / "sub2" / "\xB6\xAB.mp3");
    put_file(root() / "sub2" / "line\nbreak.mp3");
    Walk all = walk(root() / "sub2");
    EXPECT_EQ(all.files, (std::vector<std::string>{"line\nbreak.mp3 1.1", "deeper/z.au 2.1"}));
    EXPECT_EQ(all.summary.unreadable_names, 1);
    EXPECT_TRUE(walk(root() / "empty").files.empty());
}

TEST_F(FolderWalk, UnreadableFolders) {
    FolderLister refuse_sub1 = [&](const fs::path& folder) -> std::optional<std::vector<std::string>> {
        if (folder == root() / "sub1") return std::nullopt;
        return list_folder(folder);
    };
    Walk without_sub1 = walk(root(), {.include_hidden = false}, refuse_sub1);
    EXPECT_EQ(without_sub1.files.size(), 4u);
    EXPECT_TRUE(without_sub1.summary.root_readable);

    FolderLister refuse_all = [](const fs::path&) -> std::optional<std::vector<std::string>> { return std::nullopt; };
    EXPECT_FALSE(walk(root(), {}, refuse_all).summary.root_readable);
    EXPECT_FALSE(walk(root() / "missing").summary.root_readable);

    if (geteuid() != 0) {  // root reads a folder whatever its mode says
        chmod((root() / "sub1").c_str(), 0);
        EXPECT_EQ(walk(root(), {.include_hidden = false}).files.size(), 4u);
        chmod((root() / "sub1").c_str(), 0755);
    }
}

}  // namespace
