#include "shell/main_window.h"

#include "framework/setting_defaults.h"
#include "library/app_info.h"
#include "library/player_state.h"
#include "library/song_list_database.h"
#include "library/song_list_loader.h"
#include "platform/program_path.h"
#include "platform/window/window_system.h"
#include "shell/exit_road.h"
#include "shell/main_widgets.h"
#include "shell/main_window_messages.h"
#include "shell/main_panels.h"
#include "shell/search_widget_events.h"
#include "online/search_hooks.h"
#include "online/online_panel.h"

#include <mutex>
#include <string>
#include <vector>

SkinWindow main_window;
int32_t main_hwnd = 0;
TrayIcon tray_icon;
TaskbarButton taskbar_button;

namespace {

MessageHook main_window_message_handler;

struct HeldPosts {
    std::mutex lock;
    bool holding = true;
    std::vector<std::function<void()>> work;
};

HeldPosts& held_posts() {
    static HeldPosts posts;
    return posts;
}

void hold_ui_posts() {
    std::lock_guard guard(held_posts().lock);
    held_posts().holding = true;
}

// Queued under the lock, so work handed over meanwhile comes after.
void release_held_ui_posts() {
    HeldPosts& posts = held_posts();
    std::lock_guard guard(posts.lock);
    posts.holding = false;
    for (auto& work : posts.work) platform::post_to_ui(std::move(work));
    posts.work.clear();
}

void read_player_settings() {
    app_info.background_colour = static_cast<ColourValue>(read_setting_int("Player", "BkgColor"));
    player_state.volume = read_setting_int("Player", "Voice");
    player_state.play_mode = read_setting_int("Player", "PlayMode");
}

void name_the_program() {
    app_info.title = "Doumi music";
    app_info.version = "5.1.3";
}

SkinWindowOptions main_window_options() {
    SkinWindowOptions options;
    options.title.set_ansi(app_info.title);
    options.rect = Rect{0, 0, main_window_width, main_window_height};
    options.style = 15;  // centred; close, menu and minimise buttons
    // Opaque black until the loading puts the skin's background in: a
    // compositor shows the fade-in and the band under the splash as black,
    // not as whatever lies behind. The top byte is not part of the colour; it
    // only keeps black apart from 0, "no background".
    options.background_colour = static_cast<ColourValue>(make_argb(0));
    options.background_style = 2;
    options.hide_title = true;
    options.frame = 1;
    options.caption_reserve = 100;
    options.class_name = main_window_class;
    options.min_width = 1000;
    options.min_height = 600;
    return options;
}

void create_the_window() {
    main_window.create(main_window_options());
    main_hwnd = main_window.hwnd();
    // Layered before any widget exists: the change rebuilds the window's
    // buffers, which costs little while they hold no widget yet.
    main_window.set_layered(true);
}

// A layered window shows nothing until presented; an opening transition does
// that itself, at its first step.
void show_main_window() {
    main_window.visible(true);
    if (!main_window.transition_running()) main_window.redraw(true);
}

}  // namespace

void create_main_window() {
    hold_ui_posts();
    read_player_settings();
    name_the_program();
    create_the_window();
    main_window.set_opacity(read_setting_int("Player", "winAlpha"));
    startup_splash.create(main_window.handle(), Rect{0, 0, main_window_width, main_window_height});
    main_window.set_hooks(std::nullopt, main_window_procedure);
    install_main_window_messages();
    // The end of the fade-in starts the loading, which shows the panels.
    main_window.set_transition(TransitionKind::Fade, 0, on_main_window_shown);
    // The splash covers the whole window and the widgets under it stay hidden
    // until the loading shows their panels, so the window shows first and they
    // are made while it fades in.
    show_main_window();
    // Opened once the window shows, for the widgets made next: the window
    // need not wait for the file's key, still being made on a worker.
    // Not tested: without a database the song lists are simply empty.
    open_music_db();
    build_main_widgets(main_window_width, main_window_height);
    install_online_shell_hooks();
    build_online_panel(main_window_width, main_panels[online_panel].handle());
    mark_widget_set_built();
    start_song_list_loader();
    release_held_ui_posts();
}

void destroy_main_window() {
    main_window.destroy();
    main_hwnd = 0;
    hold_ui_posts();
}

void post_to_ui_after_main_window(std::function<void()> work) {
    HeldPosts& posts = held_posts();
    std::lock_guard guard(posts.lock);
    if (posts.holding) {
        posts.work.push_back(std::move(work));
    } else {
        platform::post_to_ui(std::move(work));
    }
}

int32_t main_window_procedure(int32_t window, uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t& result) {
    if (auto answer =
            tray_icon.tray_window_proc(window, message, static_cast<int32_t>(wparam), static_cast<int32_t>(lparam))) {
        result = *answer;
        return 1;
    }
    if (message == platform::WM_CLOSE && (!main_window_message_handler || !tray_icon.is_shown())) {
        exit_player();
        result = 0;
        return 1;
    }
    return call_message_hook(main_window_message_handler, window, message, wparam, lparam, result);
}

void set_main_window_message_handler(MessageHook handler) { main_window_message_handler = std::move(handler); }

void activate_main_window() {
    if (main_hwnd == 0) return;
    main_window.show(platform::SW_RESTORE);
    platform::raise_window(main_hwnd);
    platform::set_focus(main_hwnd);
}
