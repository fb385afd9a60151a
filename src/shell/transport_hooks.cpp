#include "shell/transport_hooks.h"

#include "shell/tray_menu.h"

#include "companion/loader/companion_routines.h"
#include "framework/skin_resources.h"
#include "framework/wide_text.h"
#include "platform/window/window_system.h"
#include "playback/playback_control.h"
#include "shell/main_widgets.h"
#include "shell/main_window.h"
#include "shell/now_playing_view.h"

namespace {

// Timer 1024 of the main window, as a UI-thread timer; 0 while it does not run.
uint32_t progress_timer = 0;

void stop_progress_timer() {
    if (progress_timer) platform::kill_thread_timer(progress_timer);
    progress_timer = 0;
}

void start_progress_timer(int32_t interval_ms) {
    stop_progress_timer();
    progress_timer = platform::set_thread_timer(static_cast<uint32_t>(interval_ms),
                                                [](uint32_t) { on_progress_timer(progress_timer_id); });
}

void set_label(int index, const std::string& text) { main_widgets.labels[index].set_text(make_wide_text(text)); }

}  // namespace

void install_transport_hooks() {
    PlaybackHooks hooks;
    hooks.kgjx = companion::kgjx;
    hooks.kg_hashurl = companion::kg_hashurl;
    hooks.djkk_jx = companion::djkk_jx;
    hooks.kgso_tx = [](const std::string& singer, const std::string& song, const std::string& folder) {
        companion::kgso_tx(main_hwnd, singer, song, folder);
    };
    hooks.start_progress_timer = start_progress_timer;
    hooks.stop_progress_timer = stop_progress_timer;
    hooks.show_title = [](const std::string& title) { set_label(3, title); };
    hooks.stop_title_scrolling = [] { main_widgets.labels[3].stop_timer(MarqueeLabel::timer_key); };
    hooks.show_transport = [](bool playing) {
        // Playing shows the pause picture, hovered the play one; the other way round otherwise.
        const std::string pause = fetch_skin_resource("\\pay\\z.png"), play = fetch_skin_resource("\\pay\\b.png");
        main_widgets.picture_buttons[6].set_images(playing ? pause : play, playing ? play : pause);
        main_widgets.level_meter.run(playing ? 0 : 1);
        tray_menu.set_play_state(playing ? 1 : 0);
    };
    hooks.seek_bar_animation = [](bool on) { main_widgets.seek_bar.loading_animation(seek_animation_ms, on); };
    hooks.seek_bar_enabled = [](bool enabled) { main_widgets.seek_bar.disabled(!enabled); };
    hooks.seek_bar_value = [](int32_t value) { main_widgets.seek_bar.value(value); };
    hooks.seek_bar_buffered = [](std::optional<int32_t> set_pixels) {
        if (set_pixels) main_widgets.seek_bar.set_buffered_width(*set_pixels);
        return main_widgets.seek_bar.buffered();
    };
    hooks.seek_bar_width = [] { return main_widgets.seek_bar.width(); };
    hooks.seek_bar_dragged = [] { return main_widgets.seek_bar.dragging(); };
    hooks.show_song = [](const SongTexts& texts) {
        main_window.set_title(texts.window_title);
        taskbar_button.set_thumbnail_tooltip(texts.window_title);
        tray_icon.set_tip(texts.tray_tip);
        tray_menu.set_caption(texts.tray_caption);
        set_label(1, texts.length);
        main_widgets.segment_selector.visible(true);
    };
    hooks.show_elapsed = [](const std::string& text) { set_label(2, text); };
    hooks.taskbar_state = [](int32_t state) { taskbar_button.set_progress_state(state); };
    hooks.taskbar_value = [](int32_t per_mille) { taskbar_button.set_progress_value(per_mille, 1000); };
    hooks.show_badges = [](const std::array<std::string, 3>& badges) {
        main_widgets.segment_selector.set_labels(badges[0], badges[1], badges[2]);
    };
    hooks.now_playing_shown = now_playing_view_built;
    install_playback_hooks(std::move(hooks));
}
