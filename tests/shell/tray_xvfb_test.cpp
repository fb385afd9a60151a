// The real player under Xvfb with a tray host on a private session bus: the
// host's clicks on the player's icon reach it. Activate brings the main
// window back, ContextMenu opens the tray panel at the pointer, and the
// panel's exit item ends the program and its play button reaches playback;
// closing the main window only hides it while a host shows the icon, and ends
// the program while none does; the icon comes back when the watcher restarts.
// A host that shows only the icon's exported menu finds the panel's commands
// there, and its exit ends the program as the panel's does.
#include "player_with_tray_host.h"

namespace {

// The tray panel: 200 x 270, 6 px right of and above the pointer; the exit
// item is its last, its top 236 px below the panel's and 30 high.
constexpr int panel_width = 200;
constexpr int panel_height = 270;
constexpr int exit_item_x = 100;
constexpr int exit_item_y = 251;
// The play-or-pause button's centre in the panel's top row.
constexpr int play_button_x = 101;
constexpr int play_button_y = 31;

}  // namespace

class TrayOnXvfb : public PlayerWithTrayHost {
protected:
    void SetUp() override {
        PlayerWithTrayHost::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* file : {"BIN/res/index.skn", "Player.so", "Audio.so"}) copy_in(file);
    }
    // The player with its panels shown and its icon registered, and its saved
    // play mode dropped, so that only the exit road writes it again; -1 when
    // any of that did not happen.
    pid_t start_player_to_exit() {
        const pid_t player = start_player();
        if (main_window_with_panels().empty() || tray_item().empty()) return -1;
        settings = drop_saved_play_mode();
        return settings.empty() ? -1 : player;
    }
    // What the exit road leaves: exit code 0 and the play mode saved.
    void expect_exit_road(pid_t player) {
        EXPECT_EQ(exit_code(player, 120), 0);
        EXPECT_NE(read_text(settings).find("PlayMode=3"), std::string::npos);
    }

    fs::path settings;
};

TEST_F(TrayOnXvfb, ClosingHidesTheWindowAndActivateBringsItBackAfterAnUnmapAndAWatcherRestartToo) {
    const pid_t player = start_player();
    const std::string window = main_window_with_panels();
    ASSERT_FALSE(window.empty());
    ASSERT_FALSE(tray_item().empty());

    ASSERT_TRUE(close_main_window(window));
    ASSERT_TRUE(wait_for([&] { return !main_window_visible(); })) << "closing did not hide the window";
    EXPECT_TRUE(running(player));
    click_tray_icon(20, 790);
    EXPECT_TRUE(wait_for([&] { return main_window_visible(); })) << "Activate did not bring the window back";

    // Another program unmaps the window: the player still counts it as shown.
    ASSERT_TRUE(x.run("xdotool windowunmap --sync " + window));
    click_tray_icon(20, 790);
    EXPECT_TRUE(wait_for([&] { return main_window_visible(); })) << "Activate did not map the window again";

    // The desktop's panel restarts: the icon registers with the new watcher
    // and its clicks go on reaching the player.
    desktop->restart_watcher();
    desktop->settle();
    ASSERT_FALSE(tray_item().empty()) << "the icon did not come back";
    ASSERT_TRUE(x.run("xdotool windowunmap --sync " + window));
    click_tray_icon(20, 790);
    EXPECT_TRUE(wait_for([&] { return main_window_visible(); }));
    EXPECT_TRUE(running(player));
}

TEST_F(TrayOnXvfb, ContextMenuOpensThePanelAtThePointerAndItsExitItemEndsTheProgram) {
    const pid_t player = start_player_to_exit();
    ASSERT_GT(player, 0);

    right_click_tray_icon(600, 400);
    std::string panel;
    ASSERT_TRUE(wait_for([&] { return !(panel = shown_window_sized(panel_width, panel_height)).empty(); }))
        << "ContextMenu opened no panel";
    EXPECT_EQ(window_origin(panel), std::pair(606, 394));
    EXPECT_TRUE(bus_has_owner(tray_item()));  // the icon stays while the panel is open

    ASSERT_TRUE(click_in(panel, exit_item_x, exit_item_y));
    expect_exit_road(player);
}

TEST_F(TrayOnXvfb, TheExportedMenuListsThePanelsCommandsAndItsExitEndsTheProgram) {
    const pid_t player = start_player_to_exit();
    ASSERT_GT(player, 0);

    desktop->read_menu();
    ASSERT_TRUE(wait_for([&] { return desktop->observed().menu.read; }, 30)) << "the icon exports no menu";
    std::vector<std::string> labels;
    int exit_id = 0;
    for (const fake_desktop::MenuItem& item : desktop->observed().menu.items) {
        if (item.type == "separator") continue;
        labels.push_back(item.label);
        if (item.label == "退出") exit_id = item.id;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"上一首", "播放", "下一首", "开启桌面歌词", "锁定桌面歌词", "选项设置",
                                                "关于软件", "退出"}));
    ASSERT_NE(exit_id, 0);

    desktop->click_menu(exit_id);
    expect_exit_road(player);
}

TEST_F(TrayOnXvfb, ThePanelsPlayButtonReachesThePlayerWhichPausesAndSaysSoToTheDock) {
    const pid_t player = start_player();
    const std::string window = main_window_with_panels();
    ASSERT_FALSE(window.empty());
    ASSERT_FALSE(tray_item().empty());
    right_click_tray_icon(600, 400);
    std::string panel;
    ASSERT_TRUE(wait_for([&] { return !(panel = shown_window_sized(panel_width, panel_height)).empty(); }));
    const size_t updates_before = desktop->observed().launcher_updates.size();

    // Nothing plays: the button pauses, and the taskbar shows a paused bar.
    ASSERT_TRUE(click_in(panel, play_button_x, play_button_y));
    EXPECT_TRUE(wait_for([&] {
        const auto updates = desktop->observed().launcher_updates;
        return updates.size() > updates_before && updates.back().progress_visible == 1;
    })) << "the play button did not reach the player";
    EXPECT_TRUE(running(player));
}

class TrayWithoutWatcherOnXvfb : public TrayOnXvfb {
protected:
    void SetUp() override {
        tray_options.watcher = false;
        TrayOnXvfb::SetUp();
    }
};

TEST_F(TrayWithoutWatcherOnXvfb, ClosingTheWindowEndsTheProgramWhenNoHostShowsTheIcon) {
    const pid_t player = start_player();
    const std::string window = main_window_with_panels();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(close_main_window(window));
    EXPECT_EQ(exit_code(player, 120), 0);
}
