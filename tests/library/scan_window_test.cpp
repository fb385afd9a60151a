#include "library/scan_window.h"

#include <future>

#include "framework/settings.h"
#include "golden_picture.h"
#include "library/add_files.h"
#include "library/library_hooks.h"
#include "library/scan_fixture.h"
#include "library/scan_session.h"
#include "library/scan_texts.h"
#include "library/song_list_database.h"
#include "platform/desktop/fake_zenity.h"
#include "platform/program_path.h"
#include "widgets/control_host.h"

namespace {

using scan_test::FakeSongList;
using scan_test::put_file;
namespace fs = std::filesystem;

class ScanWindowTest : public ControlHost {
protected:
    void SetUp() override {
        ControlHost::SetUp();
        init_fonts();  // the toolkit's default family, which has the Chinese captions
        platform::set_program_folder(program.path());
        fs::create_directories(program.path() / "BIN" / "config");
        music_db.open(std::nullopt, std::nullopt);
        list = std::make_unique<FakeSongList>(&music_db);
        list->add_group("GROUPA", {1, 2, 3, 4, 5});
        list->add_group("GROUPB");
        set_song_list_port(list->port());
        LibraryHooks hooks;
        hooks.post_to_ui_thread = [](std::function<void()> work) { platform::post_to_ui(std::move(work)); };
        hooks.show_balloon = [this](const std::string& title, const std::string& text, int32_t icon) {
            balloons.push_back({title, text, icon});
        };
        install_library_hooks(hooks);
        set_chooser_places({.bus = nullptr, .use_portal = false, .zenity = "zenity"});
        for (const char* name : {"a.wav", "b.wav", "Singer - Song.wav", ".hidden.wav", "sub/c.wav", "note.txt"})
            put_file(music.path() / name);
    }
    void TearDown() override {
        open_gate();
        wait_until([] { return !scan_worker.busy(); });
        scan_worker.set_probe({});
        if (scan_window) scan_window->window.destroy();
        scan_window.reset();
        set_chooser_places({});
        set_song_list_port({});
        install_library_hooks({});
        list.reset();
        music_db.close();
        platform::set_program_folder({});
        ControlHost::TearDown();
    }

    // Serves the window system until `done` holds; false after 20 s.
    static bool wait_until(const std::function<bool()>& done) {
        for (int i = 0; i < 4000; ++i) {
            platform::pump_pending();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Probes wait for the gate, so a scan stays busy until the test opens it.
    void gate_probes() {
        std::shared_future<void> opened = gate.get_future().share();
        scan_worker.set_probe([opened](const fs::path&) {
            opened.wait();
            return std::optional<double>(65);
        });
    }

    void open_gate() {
        if (!gate_open) gate.set_value();
        gate_open = true;
    }

    void click_choose_button() {
        screen->advance_clock(1000);
        screen->click(scan_window->window.x() + 200, scan_window->window.y() + 165);
        platform::pump_pending();
    }

    const platform::Surface& shown() { return *screen->window_picture(scan_window->window.hwnd()); }
    std::string status() { return scan_window->status_labels[0].text_ansi(); }

    TempFolder program, music;
    std::unique_ptr<FakeSongList> list;
    std::promise<void> gate;
    bool gate_open = false;
    std::vector<BalloonText> balloons;
};

TEST_F(ScanWindowTest, AClickScansTheChosenFolderIntoTheGroup) {
    write_setting("Player", "m_Path", gb("/old/老歌"));
    fake_zenity::FakeZenity zenity(music.path().string() + "\n", 0);
    gate_probes();
    open_scan_window(1, gb("我的收藏"), 1);
    EXPECT_EQ(scan_window->window.title_text(), gb("扫描歌曲到：我的收藏"));
    EXPECT_TRUE(matches_golden("library", "scan_window_idle", shown()));

    click_choose_button();
    // Tied to the scan window's own X window, above which it stays.
    const std::string owner = std::to_string(platform::native_window_id(scan_window->window.hwnd()));
    EXPECT_NE(owner, std::to_string(scan_window->window.hwnd()));
    EXPECT_EQ(zenity.arguments(), (std::vector<std::string>{"--file-selection", "--title=选择歌曲文件夹...",
                                                            "--directory", "--filename=/old/老歌/", "--modal",
                                                            "--attach=" + owner}));
    ASSERT_TRUE(scan_worker.busy());
    EXPECT_TRUE(scan_window->button.is_disabled());
    EXPECT_TRUE(matches_golden("library", "scan_window_busy", shown()));

    open_gate();
    ASSERT_TRUE(wait_until([] { return !scan_worker.busy(); }));
    EXPECT_EQ(status(), gb("扫描完成，共添加5首，过滤0首重复。"));
    EXPECT_EQ(list->ids(1), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(list->groups[0].songs[6].artist, "Singer ");
    EXPECT_EQ(list->groups[0].songs[9].path, (music.path() / "sub" / "c.wav").string());
    EXPECT_EQ(list->groups[0].songs[9].duration, "01:05");
    EXPECT_EQ(read_setting("Player", "m_Path", ""), music.path().string());
    EXPECT_FALSE(scan_window->button.is_disabled());
    EXPECT_TRUE(scan_window->options[0].is_visible());
    EXPECT_FALSE(scan_window->status_labels[1].is_visible());
}

TEST_F(ScanWindowTest, TheWindowShowsItsOwnColours) {
    open_scan_window(1, gb("我的收藏"), 1);
    struct Spot {
        const char* what;
        int x, y;
        uint32_t argb;
    };
    const Spot spots[] = {
        {"background, RGB (47, 50, 56)", 60, 170, 0xFF2F3238},
        {"background below the options", 300, 140, 0xFF2F3238},
        {"button, RGB (18, 134, 179)", 160, 165, 0xFF1286B3},
    };
    for (const Spot& spot : spots) EXPECT_EQ(shown().straight_pixel(spot.x, spot.y), spot.argb) << spot.what;
}

TEST_F(ScanWindowTest, OptionsOffAndDuplicates) {
    fake_zenity::FakeZenity zenity(music.path().string() + "\n", 0);
    list->groups[1].songs.push_back({.id = 1, .title = "", .artist = "", .duration = "",
                                     .path = (music.path() / "a.wav").string()});
    open_scan_window(1, gb("我的收藏"), 1);
    click_choose_button();  // both options on first: five songs but a.wav
    ASSERT_TRUE(wait_until([] { return !scan_worker.busy(); }));
    EXPECT_EQ(status(), gb("扫描完成，共添加4首，过滤1首重复。"));

    FakeSongList fresh(&music_db);
    fresh.add_group("GROUPC");
    set_song_list_port(fresh.port());
    scan_window->options[0].state(0);
    scan_window->options[1].state(0);
    click_choose_button();
    ASSERT_TRUE(wait_until([] { return !scan_worker.busy(); }));
    // .hidden.wav is left out but keeps its place: ids 2, 3, 4.
    EXPECT_EQ(fresh.ids(1), (std::vector<int32_t>{2, 3, 4}));
}

TEST_F(ScanWindowTest, ReopeningNamesTheNewGroupAndACancelChangesNothing) {
    fake_zenity::FakeZenity zenity("", 1);
    open_scan_window(1, gb("我的收藏"), 1);
    open_scan_window(1, gb("默认播放列表"), 2);
    EXPECT_EQ(scan_group, 2);
    EXPECT_EQ(scan_window->window.title_text(), gb("扫描歌曲到：默认播放列表"));
    click_choose_button();
    EXPECT_FALSE(scan_worker.busy());
    EXPECT_EQ(status(), gb("准备就绪..."));
    EXPECT_EQ(read_setting("Player", "m_Path"), std::nullopt);
    EXPECT_TRUE(scan_window->window.topmost());
}

TEST_F(ScanWindowTest, AnUnreadableFolderIsNamed) {
    fake_zenity::FakeZenity zenity((music.path() / "gone").string() + "\n", 0);
    open_scan_window(1, gb("我的收藏"), 1);
    click_choose_button();
    ASSERT_TRUE(wait_until([] { return !scan_worker.busy(); }));
    EXPECT_EQ(status(), gb("无法读取：") + (music.path() / "gone").string());
}

TEST_F(ScanWindowTest, WithoutAChooserAMessageSaysWhatToInstall) {
    std::vector<std::string> messages;
    LibraryHooks hooks = library_hooks();
    hooks.show_message_box = [&](const std::string&, const std::string& text, int32_t, int32_t) {
        messages.push_back(text);
        return 1;
    };
    install_library_hooks(hooks);
    set_chooser_places({.bus = nullptr, .use_portal = false, .zenity = "player-no-such-chooser"});
    EXPECT_EQ(browse_for_folder("", gb("/m")), "");
    EXPECT_EQ(browse_initial_dir, gb("/m"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], gb("打开对话框需要 xdg-desktop-portal 或 zenity。"));
    EXPECT_TRUE(open_files_dialog(0, gb("添加歌曲"), add_files_filter_text()).empty());
    EXPECT_EQ(messages.size(), 2u);
}

// ---- adding chosen files ----------------------------------------------------------

TEST_F(ScanWindowTest, ChosenFilesAreAddedWithTheirLineNumbers) {
    fake_zenity::FakeZenity zenity((music.path() / "b.wav").string() + "//" + (music.path() / "a.wav").string() + "\n", 0);
    std::vector<std::string> paths = open_files_dialog(0, gb("添加歌曲"), add_files_filter_text(), "/m");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(zenity.arguments()[1], "--title=添加歌曲");
    list->groups[1].songs.push_back({.id = 1, .title = "", .artist = "", .duration = "", .path = paths[0]});
    add_files_to_list(paths, false, 1);  // the flag cleared: nothing
    EXPECT_FALSE(scan_worker.busy());
    add_files_to_list(paths, true, 1);
    ASSERT_TRUE(wait_until([] { return !scan_worker.busy(); }));
    // The first is a duplicate, the second takes 5 + 2.
    EXPECT_EQ(list->ids(1), (std::vector<int32_t>{1, 2, 3, 4, 5, 7}));
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].title, gb("过滤重复歌曲！"));
    EXPECT_EQ(balloons[0].text, gb("发现重复曲目，共添加1首，过滤1首重复。"));
}

TEST_F(ScanWindowTest, FailuresAloneAreReported) {
    add_files_to_list({(music.path() / "c.wav").string(), gb("/m/gone.mp3")}, true, 1);
    ASSERT_TRUE(wait_until([] { return !scan_worker.busy(); }));
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].title, gb("添加歌曲"));
    EXPECT_EQ(balloons[0].text, gb("共添加0首，2首无法添加。"));
}

// A list chosen while a scan runs waits behind it, and the button stays
// disabled in a reopened window until both are done.
TEST_F(ScanWindowTest, AListQueuesBehindARunningScan) {
    fake_zenity::FakeZenity zenity(music.path().string() + "\n", 0);
    gate_probes();
    open_scan_window(1, gb("我的收藏"), 1);
    click_choose_button();
    add_files_to_list({(music.path() / "note.txt").string()}, true, 2);
    scan_window->window.destroy();
    open_scan_window(1, gb("默认播放列表"), 2);
    EXPECT_TRUE(scan_window->button.is_disabled());
    EXPECT_EQ(scan_window->button.text_ansi(), gb("请稍后.."));
    open_gate();
    ASSERT_TRUE(wait_until([] { return !scan_worker.busy(); }));
    EXPECT_EQ(list->ids(1).size(), 10u);
    EXPECT_EQ(list->ids(2), std::vector<int32_t>{1});
    EXPECT_FALSE(scan_window->button.is_disabled());
}

}  // namespace
