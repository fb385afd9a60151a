// The settings-change message and the main window's other messages, sent to
// the real window over the widget set as create_main_window builds it.
#include "shell/settings_change.h"

#include "library/anniversaries.h"
#include "library/app_info.h"
#include "library/sqlite_database.h"
#include "menu_world.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "playback/test_tones.h"
#include "shell/main_panels.h"
#include "shell/main_widgets.h"
#include "shell/exit_road.h"
#include "shell/main_window_messages.h"

#include <filesystem>
#include <string>

namespace {

class SettingsChanges : public MenuWorld {
protected:
    void SetUp() override {
        const std::filesystem::path res = folder.path() / "BIN" / "res";
        std::filesystem::create_directories(res);
        std::filesystem::copy_file(std::filesystem::path(PLAYER_PROGRAM_DIR) / "BIN/res/Default.do", res / "Default.do");
        MenuWorld::SetUp();
        previous = set_settings_change_calls({
            .fetch_album_picture = [this] { log.push_back("fetch album picture"); },
            .stop_playback = [this] { log.push_back("stop"); },
        });
    }
    void TearDown() override {
        set_settings_change_calls(std::move(previous));
        MenuWorld::TearDown();
    }
    static intptr_t send(int32_t code) {
        return platform::send_message(main_hwnd, settings_changed_message, static_cast<uintptr_t>(code), 0);
    }
    void play() {
        player_state.channel = static_cast<int32_t>(audio_engine.open_stream({}, silent_wav(5)));
        audio_engine.play(static_cast<AudioEngine::Channel>(player_state.channel));
        ASSERT_EQ(audio_engine.activity(static_cast<AudioEngine::Channel>(player_state.channel)), 1);
    }
    // What the simple codes change, as one text.
    std::string state() {
        return "panels " + std::to_string(main_panels[left_panel].fill_colour() >> 24) + "/" +
               std::to_string(main_panels[content_panel].fill_colour() >> 24) + " opacity " +
               std::to_string(main_window.opacity()) + " meter " + std::to_string(main_widgets.level_meter.mode()) +
               (main_widgets.level_meter.running() ? " running" : "") + (main_window.x() == (platform::screen_bounds().w - main_window.width()) / 2 ? " centred" : "");
    }

    SettingsChangeCalls previous;
};

TEST_F(SettingsChanges, EachCodeAppliesItsKeysAndOnlyWindowAlphaAnswersOne) {
    const std::string keys =
        "[Setting]\r\nStartWithWindows=3\r\n[Player]\r\nlistAlpha=77\r\nsknAlpha=66\r\nwinAlpha=200\r\n";
    struct Case {
        int32_t code;
        const char* state;  // after the code, from the state before it
        int32_t answer;
        const char* log;
    };
    const Case cases[] = {
        {200210, "panels 77/50 opacity 255 meter 1", 0, ""},
        {200211, "panels 10/66 opacity 255 meter 1", 0, ""},
        {200212, "panels 10/50 opacity 200 meter 1", 1, ""},
        {200202, "panels 10/50 opacity 255 meter 3", 0, ""},
        {200209, "panels 10/50 opacity 255 meter 1 centred", 0, ""},
        {200201, "panels 10/50 opacity 255 meter 1", 0, "fetch album picture"},
        {200205, "panels 10/50 opacity 255 meter 1", 0, ""},
        {12345, "panels 10/50 opacity 255 meter 1", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        write_settings("");
        for (int32_t code : {200210, 200211, 200212, 200202}) send(code);
        main_window.move_resize(0, 0);
        log.clear();
        write_settings(keys);
        intptr_t result = 7;  // never written
        EXPECT_EQ(on_main_window_message(main_hwnd, settings_changed_message, static_cast<uintptr_t>(c.code), 0, result),
                  c.answer);
        EXPECT_EQ(result, 7);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(log.empty() ? "" : log.front(), std::string(c.log));
    }
}

TEST_F(SettingsChanges, MeterModeRestartsItsTimerWhilePlaying) {
    play();
    write_settings("[Setting]\r\nStartWithWindows=2\r\n");
    send(200202);
    EXPECT_EQ(main_widgets.level_meter.mode(), 2);
    EXPECT_TRUE(main_widgets.level_meter.running());
}

TEST_F(SettingsChanges, SpectrumPanelModeMovesTheLeftSide) {
    const int32_t h = main_window.height();
    EXPECT_EQ(main_widgets.nav_buttons[1].y(), 55);
    set_list_name_box_open(true);
    write_settings("[Setting]\r\nStartswo=0\r\n");
    send(200203);
    EXPECT_EQ(main_widgets.spectrum_panel.mode(), 0);
    EXPECT_FALSE(main_widgets.spectrum_panel.visible());
    EXPECT_EQ(main_panels[song_list_panel].rect(), (Rect{0, 44, 300, h - 144}));
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(main_widgets.nav_buttons[i].y(), 8);
    EXPECT_EQ(song_list.rect(), (Rect{0, 0, 300, h - 144}));
    EXPECT_FALSE(main_widgets.edit_boxes[2].visible());
    EXPECT_FALSE(main_widgets.text_buttons[1].visible());

    write_settings("[Setting]\r\nStartswo=2\r\n");
    send(200203);
    EXPECT_EQ(main_widgets.spectrum_panel.mode(), 2);
    EXPECT_TRUE(main_widgets.spectrum_panel.visible());
    EXPECT_TRUE(main_widgets.spectrum_panel.running());
    EXPECT_EQ(main_panels[song_list_panel].rect(), (Rect{0, 90, 300, h - 200}));
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(main_widgets.nav_buttons[i].y(), 55);
    EXPECT_EQ(song_list.rect(), (Rect{0, 0, 300, h - 200}));
}

TEST_F(SettingsChanges, BackgroundIsThePictureUnlessBothKeysSayPlain) {
    struct Case {
        const char* settings;
        int32_t code;
        int32_t plain;
    };
    const Case cases[] = {
        {"[Player]\r\nBkgParam=0\r\nBkgParamp=0\r\nBkgColor=255\r\n", 200208, 1},
        {"", 200208, 0},  // neither key
        {"[Player]\r\nBkgParam=0\r\nBkgParamp=1\r\nBkgColor=255\r\n", 200208, 0},
        {"[Player]\r\nBkgParam=0\r\nBkgParamp=0\r\nBkgColor=255\r\n", 200208, 1},
        {"[Player]\r\nBkgParam=0\r\nBkgParamp=0\r\n", 200206, 0},  // the reset takes the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        write_settings(c.settings);
        EXPECT_EQ(send(c.code), 0);
        EXPECT_EQ(app_info.plain_colour, c.plain);
        if (c.plain) {
            EXPECT_EQ(app_info.background_colour, 255u);
        } else {
            EXPECT_EQ(app_info.background_colour, main_window.theme_colour());
        }
    }
}

TEST_F(SettingsChanges, ResetWithoutThePictureTakesThePlainColour) {
    std::filesystem::remove(folder.path() / "BIN" / "res" / "Default.do");
    write_settings("[Player]\r\nBkgColor=4660\r\n");
    send(200206);
    EXPECT_EQ(app_info.plain_colour, 1);
    EXPECT_EQ(app_info.background_colour, 4660u);
}

TEST_F(SettingsChanges, OutputDeviceStopsThePlayingSongAndRestartsTheEngineWithoutIt) {
    play();
    write_settings("[Setting]\r\nsound=0\r\n");
    send(200207);
    EXPECT_EQ(log, (std::vector<std::string>{"stop"}));
    EXPECT_TRUE(audio_engine.system().is_initialised());
    EXPECT_TRUE(audio_engine.system().has_null_output());
    EXPECT_NE(audio_engine.activity(static_cast<AudioEngine::Channel>(player_state.channel)), 1);
    player_state.channel = 0;  // freed with the old output
}

TEST_F(SettingsChanges, RelayoutOfTheAlbumPanelWithoutTheNowPlayingViewLeavesItAlone) {
    write_settings("[Player]\r\nsknAlpha=99\r\n");
    relayout_album_panel();
    EXPECT_EQ(main_panels[content_panel].fill_colour(), make_argb(0, 99));
    EXPECT_EQ(main_widgets.album_panel.handle(), 0);
    EXPECT_EQ(main_widgets.album_pictures[5].handle(), 0);
}

using ThreadedSettingsChanges = SettingsChanges;

TEST_F(ThreadedSettingsChanges, MarksReloadOnAWorkerAndTheLastReloadWins) {
    auto write_marks = [](const char* text) {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(platform::native_path(mark_database_file, platform::MissingFolders::Create),
                            std::string(database_password), OpenMode::Create));
        ASSERT_TRUE(db.exec("create table if not exists m (a, b, c, d, e, month, day, text, colour)"));
        ASSERT_TRUE(db.exec(std::string("insert into m values (0, 0, 0, 0, 0, 5, 20, '") + text + "', 0)"));
    };
    write_marks("first");
    EXPECT_EQ(send(200204), 0);
    write_marks("second");
    send(200204);
    EXPECT_TRUE(serve_until([] { return mark_records.size() == 1 && mark_records[0].text == "second"; }));
}

class MainWindowMessages : public MenuWorld {};

TEST_F(MainWindowMessages, CloseHidesTheWindowWhileTheTrayIconShowsElseExits) {
    int exits = 0;
    auto nothing = [] {};
    auto nothing_with = [](int32_t) {};
    ExitSteps steps = set_exit_steps({.remove_tray_icon = nothing,
                                      .save_play_mode = nothing_with,
                                      .silence_channel = nothing_with,
                                      .stop_and_free = nothing_with,
                                      .free_stream = nothing_with,
                                      .shutdown_audio = nothing,
                                      .stop_workers = nothing,
                                      .close_database = nothing,
                                      .destroy_main_window = nothing,
                                      .stop_window_system = nothing,
                                      .end_process = [&](int32_t) { ++exits; }});
    ASSERT_FALSE(tray_icon.is_shown());
    platform::send_message(main_hwnd, platform::WM_CLOSE);
    EXPECT_EQ(exits, 1);
    set_exit_steps(std::move(steps));
}

TEST_F(MainWindowMessages, CaptionMenuButtonOpensTheMainMenu) {
    intptr_t result = 7;
    EXPECT_EQ(on_main_window_message(main_hwnd, 4, 0, 0, result), 1);
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(popup_menu(PopupMenuId::Main).window().visible());
    intptr_t unused = 0;
    EXPECT_EQ(on_main_window_message(main_hwnd, platform::WM_CLOSE, 0, 0, unused), 1);
    EXPECT_FALSE(main_window.visible());
}

// The decoder's libraries stay out of the idle program until the user acts.
TEST(MainWindowInput, OnlyTheUsersOwnInputHintsAtPlaying) {
    struct Case {
        uint32_t message;
        bool hints;
    };
    const Case cases[] = {
        {platform::WM_LBUTTONDOWN, true}, {platform::WM_RBUTTONDOWN, true},     {platform::WM_MOUSEWHEEL, true},
        {platform::WM_KEYDOWN, true},     {platform::WM_HOTKEY, true},          {platform::WM_MOUSEMOVE, false},
        {platform::WM_TIMER, false},      {platform::WM_SHOWWINDOW, false},     {platform::WM_MOUSELEAVE, false},
        {platform::WM_CLOSE, false},      {settings_changed_message, false},    {platform::WM_SETCURSOR, false},
    };
    for (const Case& c : cases) EXPECT_EQ(hints_at_playing(c.message), c.hints) << c.message;
}

}  // namespace
