// The search page's and the now-playing view's world, headless: the menus'
// world (menu_world.h) with every call the search-page events make outside
// the shell recorded in `calls`, and clicks sent through the window
// procedure at a widget's centre.
#pragma once

#include "menu_world.h"
#include "platform/window/headless/headless_backend.h"
#include "shell/main_widgets.h"
#include "shell/now_playing_view.h"
#include "shell/search_widget_events.h"

#include <string>
#include <vector>

class ViewWorld : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        previous_search_calls = set_search_widget_calls({
            .play_previous_song = [this] { calls.push_back("previous"); },
            .play_next_song = [this] { calls.push_back("next"); },
            .play_pause = [this] { calls.push_back("play/pause"); },
            .search_songs =
                [this](const std::string& keyword, int32_t source, int32_t page) {
                    calls.push_back("search " + utf8(keyword) + " " + std::to_string(source) + " " +
                                    std::to_string(page));
                },
            .open_user_window =
                [this](const std::string& folder, int32_t window, const std::string& skin, int32_t colour, int32_t x,
                       int32_t y) {
                    calls.push_back("MyUserio " + utf8(folder) + " " + std::to_string(window) + " " + skin + " " +
                                    std::to_string(colour) + " " + std::to_string(x) + " " + std::to_string(y));
                },
        });
        show_main_panels_and_controls();  // as the end of loading does
        platform::pump_pending();
    }
    void TearDown() override {
        build_now_playing_view(1);
        set_search_widget_calls(std::move(previous_search_calls));
        MenuWorld::TearDown();
    }
    using MenuWorld::click;
    // A left click at the widget's centre, as the user makes it, long after
    // the last one (two quick clicks would make a double click).
    void click(const Widget& widget, platform::MouseButton button = platform::MouseButton::Left) {
        screen->advance_clock(1000);
        const Rect r = widget.abs_rect();
        screen->move_pointer(main_window.x() + r.x + r.w / 2, main_window.y() + r.y + r.h / 2);
        platform::pump_pending();
        screen->press(button);
        platform::pump_pending();
        screen->release(button);
        platform::pump_pending();
    }
    uint32_t pixel(int32_t x, int32_t y) { return main_window.composed_buffer().surface->pixel(x, y); }

    std::vector<std::string> calls;
    SearchWidgetCalls previous_search_calls;
};
