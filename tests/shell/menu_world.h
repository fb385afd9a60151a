// The pop-up menus' and settings changes' world, headless: the main window
// as create_main_window builds it over a song-list file of two groups
// ("默认播放列表" with 3 songs, "我喜欢" with 2), the audio engine on the null
// output, and every call the menus make outside the shell recorded in `log`.
#pragma once

#include "library/player_state.h"
#include "main_window_host.h"
#include "platform/code_page.h"
#include "playback/audio_engine.h"
#include "shell/delayed_loading.h"
#include "shell/main_widgets.h"
#include "shell/popup_menu_commands.h"
#include "shell/popup_menus.h"

#include <fstream>
#include <string>
#include <vector>

class MenuWorld : public MainWindowHost {
protected:
    void SetUp() override {
        MainWindowHost::SetUp();
        audio_engine.use_manual_clock(true);
        ASSERT_TRUE(audio_engine.init(0, 44100));
        ASSERT_TRUE(write_song_list_file(folder.path(), {{"默认播放列表", 3}, {"我喜欢", 2}}));
        write_settings(settings_text());
        previous_steps = set_loading_steps({.init_engine = [] {}, .load_plugin = [](const std::string&) {},
                                            .show_main_panels = [] {}});
        create_main_window();
        // Without the splash the window takes the pointer, and its fade-in starts no loading:
        // the panels the loading would show are shown here.
        startup_splash.release();
        show_main_panels_and_controls();
        ASSERT_TRUE(serve_until([] { return song_list.loaded() && song_list.group_count() == 2; }));
        // The fade-in runs on the window system's clock.
        for (int tick = 0; tick < 200 && main_window.transition_running(); ++tick) {
            screen->advance_clock(16);
            platform::pump_pending();
        }
        ASSERT_FALSE(main_window.transition_running());
        previous_calls = set_menu_command_calls(recording_calls());
    }
    void TearDown() override {
        set_menu_command_calls(std::move(previous_calls));
        for (int32_t n = 1; n <= popup_menu_count; ++n) popup_menus[n].window().destroy();
        if (player_state.channel) audio_engine.free_stream(static_cast<AudioEngine::Channel>(player_state.channel));
        player_state = {};
        audio_engine.shutdown();
        audio_engine.use_manual_clock(false);
        reset_loading();
        set_loading_steps(std::move(previous_steps));
        MainWindowHost::TearDown();
    }
    virtual std::string settings_text() { return "[Player]\r\nm_Path=/home/music\r\n"; }

    MenuCommandCalls recording_calls() {
        return {
            .show_message_box =
                [this](const std::string& title, const std::string& text, int32_t icon, int32_t buttons) {
                    log.push_back("box " + utf8(title) + " / " + utf8(text) + " / " + std::to_string(icon) + " / " +
                                  std::to_string(buttons));
                    return box_answer;
                },
            .show_balloon =
                [this](const std::string& title, const std::string& text, BalloonIcon icon) {
                    log.push_back("balloon " + utf8(title) + " / " + utf8(text) + " / " +
                                  std::to_string(static_cast<int>(icon)));
                },
            .play_row = [this](int32_t g, int32_t s) { log.push_back("play " + pair(g, s)); },
            .restart_playing = [this] { log.push_back("restart"); },
            .stop_playback = [this] { log.push_back("stop with " + std::to_string(song_list.group_count())); },
            .renaming_group = [this](int32_t g) { log.push_back("renaming " + std::to_string(g)); },
            .file_manager = {.show_items =
                                 [this](const std::string& uri) {
                                     log.push_back("ShowItems " + uri);
                                     return file_manager_answers;
                                 },
                             .open_folder =
                                 [this](const std::string& folder) {
                                     log.push_back("open " + folder);
                                     return true;
                                 }},
            .choose_files =
                [this](const std::string& title, const std::string& filter, const std::string& initial) {
                    log.push_back("choose " + utf8(title) + " / " + initial);
                    chooser_filter = filter;
                    return chosen_files;
                },
            .add_files =
                [this](const std::vector<std::string>& paths, int32_t g) {
                    log.push_back("add " + std::to_string(paths.size()) + " to " + std::to_string(g));
                },
            .open_scan_window =
                [this](const std::string& name, int32_t g) { log.push_back("scan " + utf8(name) + " " + std::to_string(g)); },
            .open_companion_window =
                [this](CompanionWindow w) { log.push_back("companion " + std::to_string(static_cast<int>(w))); },
            .open_effects_window = [this] { log.push_back("effects"); },
            .open_web_site = [this] { log.push_back("web site"); },
        };
    }

    static std::string utf8(const std::string& ansi) { return platform::gb18030_to_utf8(ansi); }
    static std::string pair(int32_t g, int32_t s) { return std::to_string(g) + " " + std::to_string(s); }

    // The pointer across the group's header onto one of its rows, the group
    // shown alone; nothing plays above it.
    void point_at(int32_t group, int32_t song) {
        song_list.expand_only(group);
        const Rect list = song_list.abs_rect();
        const int32_t x = main_window.x() + list.x + 100;
        const int32_t y = main_window.y() + list.y;
        screen->move_pointer(x, y + (group - 1) * 40 + 10);
        platform::pump_pending();
        screen->move_pointer(x, y + group * 40 + (song - 1) * 25 + 10);
        platform::pump_pending();
    }
    static void click(PopupMenuId menu, int32_t item) {
        on_popup_menu_item(0, popup_menu(menu).item_handle(item), NotifyCode::Click, 0, 0, 0, 0, 0);
    }
    static void put(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    // The row now names "<program folder>/song/<name>".
    std::filesystem::path give_file(int32_t group, int32_t song, const std::string& name, bool create = true) {
        song_list.set_downloaded_path(group, song, name);
        const std::filesystem::path file = folder.path() / "song" / name;
        if (create) put(file);
        return file;
    }

    std::vector<std::string> log;
    int32_t box_answer = 1;
    bool file_manager_answers = true;
    std::vector<std::string> chosen_files;
    std::string chooser_filter;
    MenuCommandCalls previous_calls;
    LoadingSteps previous_steps;
};
