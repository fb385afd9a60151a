#include "shell/app.h"

#include "framework/setting_defaults.h"
#include "framework/settings.h"
#include "framework/system_path.h"
#include "framework/toolkit.h"
#include "library/anniversaries.h"
#include "library/app_info.h"
#include "library/library_hooks.h"
#include "library/scan_worker.h"
#include "library/song_list_database.h"
#include "library/song_list_view.h"
#include "platform/graphics/font_registry.h"
#include "platform/program_path.h"
#include "platform/window/window_system.h"
#include "platform/worker_thread.h"
#include "playback/album_panel_background.h"
#include "playback/playback_control.h"
#include "playback/spectrum_panel.h"
#include "shell/environment_check.h"
#include "shell/exit_road.h"
#include "shell/exit_signals.h"
#include "shell/main_widgets.h"
#include "shell/main_window.h"
#include "shell/startup_splash.h"
#include "shell/transport_hooks.h"
#include "shell/tray_panel.h"
#include "shell/worker_stop.h"
#include "widgets/message_loop.h"
#include "widgets/msgbox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

GlobalArrays global_arrays;
InstanceGuard instance_guard;

namespace {

constexpr std::string_view skin_package_file = "\\BIN\\res\\index.skn";

std::optional<std::string> non_empty(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

bool is_input_message(uint32_t message) {
    return (message >= platform::WM_KEYDOWN && message <= platform::WM_CHAR) ||
           (message >= platform::WM_MOUSEMOVE && message <= platform::WM_MOUSEWHEEL);
}

// A second copy starts no toolkit: it asks the first to come forward and ends.
void hand_over_to_first_copy() {
    instance_guard.ask_to_activate();
    terminate_self(0);
}

}  // namespace

int program_start() {
    std::error_code ignored;
    std::filesystem::current_path(platform::program_folder(), ignored);
    init_globals();
    std::atexit(exit_globals);
    return run_startup();
}

// The global objects are constructed before main runs; what is left to make
// at start is the arrays.
void init_globals() { alloc_global_arrays(); }

// Also run by exit() on whichever thread called it. The icon and the window
// belong to the UI thread: from another thread they are left to the end of
// the process, which takes them along, rather than waited for.
void exit_globals() {
    if (platform::is_ui_thread() || !platform::window_system_running()) {
        tray_icon.release();
        main_window.release();
    }
    free_global_arrays();
}

void alloc_global_arrays() {
    global_arrays.spectrum_levels.assign(512 + 1, 0.0f);
    global_arrays.spectrum_peaks.assign(512 + 1, 0);
    global_arrays.spectrum_peak_hold.assign(512 + 1, 0);
    global_arrays.oscilloscope_samples.assign(1326 + 1, 0.0f);
    global_arrays.measure_layout_rect = {};
}

void free_global_arrays() { global_arrays = GlobalArrays{}; }

int run_startup() {
    app_info.skin_path = program_folder_text() + std::string(skin_package_file);
    if (instance_guard.claim() == InstanceGuard::Claim::OtherCopyRuns) hand_over_to_first_copy();
    // While a library is being opened no other thread opens one or starts:
    // the window system opens its own first, then the threads start, and the
    // song list's key, whose libraries take tens of milliseconds to open,
    // starts last, once SDL no longer opens any.
    platform::prepare_default_window_system();
    // Made beside the window system's start instead of on the way to the
    // first window: fontconfig's reading of its configuration for the first
    // text, and tens of milliseconds of key derivation for the song list.
    platform::start_detached_thread(platform::load_installed_fonts);
    const std::optional<std::string> font_file = non_empty(read_setting_or_default("Setting", "FontFile"));
    const std::optional<std::string> font_name = non_empty(read_setting_or_default("Setting", "FontName"));
    ToolkitStartSteps steps = real_toolkit_start_steps();
    steps.begin_gdiplus = [begin_window_system = steps.begin_gdiplus] {
        platform::start_detached_thread(derive_song_list_key);
        return begin_window_system();
    };
    // The UI thread waits for the window system's start anyway: the splash's
    // first texts, drawn on the way to the first window, cost less after this.
    steps.while_window_system_starts = load_startup_splash_fonts;
    init_toolkit(app_info.skin_path, std::nullopt, font_file, font_name, std::nullopt, steps);
    if (!platform::window_system_running()) {
        std::fprintf(stderr, "player: no display to open a window on\n");
        return 1;
    }
    start_application();
    return run_message_loop();
}

void start_application() {
    if (!check_environment()) {
        terminate_self(0);
        return;
    }
    // Each trace line is a synced replacement of the log: written beside the
    // window's making instead of before it.
    platform::start_detached_thread([] {
        write_trace("Start", "OK");
        write_trace("up", "", true);
    });
    install_shell_library_hooks();
    install_shell_background_hooks();
    install_transport_hooks();
    install_worker_stops();
    load_marks(MarkLoadMode::StartUp);
    // Before the window shows: whoever sees it may end the program at once.
    route_exit_signals(exit_player);
    platform::set_display_lost_handler(exit_player);  // a lost X server ends the program through the exit road
    create_main_window();
    instance_guard.serve(activate_main_window);
    tray_icon.set_window_link(window_system_tray_link());
    tray_icon.init();
    tray_icon.add(main_hwnd, {}, app_info.title);
    tray_icon.attach_window(on_tray_icon);
    taskbar_button.init(main_hwnd);
}

void install_shell_library_hooks() {
    LibraryHooks hooks;
    connect_song_list_hooks(hooks);
    hooks.stop_playback = [] { control_playback(PlaybackCommand::Stop); };
    hooks.refresh_anniversary = [] { spectrum_panel.refresh_anniversary(); };
    hooks.show_message_box = [](const std::string& title, const std::string& text, int32_t icon, int32_t buttons) {
        return show_message_box(title, text, icon, buttons);
    };
    hooks.show_balloon = [](const std::string& title, const std::string& text, int32_t icon) {
        tray_icon.show_balloon(title, text, static_cast<BalloonIcon>(icon));
    };
    hooks.post_to_ui_thread = post_to_ui_after_main_window;
    hooks.has_pending_input = [] {
        platform::Msg waiting;
        return platform::peek_message(waiting, platform::PeekMode::Keep) && is_input_message(waiting.message);
    };
    hooks.dispatch_pending_messages = [] { platform::pump_pending(); };
    install_library_hooks(std::move(hooks));
}

void install_worker_stops() { add_worker_stop(stop_scan_worker); }

void install_shell_background_hooks() {
    install_background_hooks({
        .set_list_cover = [](std::shared_ptr<const Image> cover) { song_list.set_cover(std::move(cover)); },
        .set_list_scroll_bar_colour =
            [](ColourValue colour) {
                song_list.set_scroll_bar_colour(colour);
                song_list.invalidate();
            },
        .set_seek_bar_colour = [](ARGB colour) { main_widgets.seek_bar.set_played_colour(colour); },
        .redraw_source_tabs = [] { main_widgets.source_tabs.invalidate(); },
        .main_window = []() -> SkinWindow* { return main_hwnd != 0 ? &main_window : nullptr; },
    });
}
