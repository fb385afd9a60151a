// Usage: window_demo   (from the program folder's bin/, beside BIN/res/index.skn)
#include <cstdio>

#include "framework/draw.h"
#include "framework/skin_resources.h"
#include "framework/toolkit.h"
#include "framework/window_transition.h"
#include "platform/graphics/graphics.h"

namespace {

constexpr int kWidth = 360, kHeight = 200;
constexpr uint32_t kTransitionTimer = 103;

struct Demo {
    platform::WindowId window = 0;
    platform::Surface picture{kWidth, kHeight};
    platform::PixelRect close_button;
    WindowTransition transition;
    int32_t counter = 0, phase = 0;
    bool showing = true;
};

void paint(Demo& demo) {
    platform::Graphics g(demo.picture);
    g.set_smoothing_mode(platform::SmoothingMode::AntiAlias);
    const platform::Path panel = add_round_rect_path(0, 0, kWidth - 1, kHeight - 1, 14);
    platform::LinearGradientBrush shade;
    shade.rect = {0, 0, kWidth, kHeight};
    shade.from_argb = 0xE0203858;
    shade.to_argb = 0x90101828;
    shade.mode = platform::LinearGradientMode::Vertical;
    g.fill_path(shade, panel);
    g.draw_path(platform::solid_pen(0x80FFFFFF, 1), panel);
    g.fill_ellipse(platform::SolidBrush{0x6040A0FF}, {40, 60, 110, 110});
    g.fill_ellipse(platform::SolidBrush{0x60FF6080}, {110, 50, 120, 120});
    if (const Image* close = skin_resources.caption_images[1][1].get()) {
        demo.close_button = {kWidth - close->width() - 8, 8, close->width(), close->height()};
        g.draw_image(*close, static_cast<float>(demo.close_button.x), static_cast<float>(demo.close_button.y));
    }
    g.flush();
}

void start_transition(Demo& demo, bool showing) {
    demo.showing = showing;
    demo.counter = demo.phase = 0;
    demo.transition.prepare(demo.window, demo.picture);
    platform::set_timer(demo.window, kTransitionTimer, kDefaultTransitionIntervalMs);
}

intptr_t demo_proc(Demo& demo, platform::WindowId w, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    switch (message) {
        case platform::WM_TIMER:
            if (wparam == kTransitionTimer && demo.transition.step(TransitionKind::Fade, demo.showing, demo.counter,
                                                                   demo.phase)) {
                platform::kill_timer(w, kTransitionTimer);
                if (!demo.showing) platform::destroy_window(w);
            }
            return 0;
        case platform::WM_LBUTTONDOWN: {
            const int x = platform::point_x(lparam), y = platform::point_y(lparam);
            const auto& b = demo.close_button;
            if (x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h)
                start_transition(demo, false);
            else
                platform::run_move_loop(w);
            return 0;
        }
        case platform::WM_KEYDOWN:
            if (wparam == platform::VK_ESCAPE) start_transition(demo, false);
            return 0;
        case platform::WM_CLOSE: start_transition(demo, false); return 0;
        case platform::WM_DESTROY: platform::post_quit(0); return 0;
        default: return platform::default_window_proc(w, message, wparam, lparam);
    }
}

}  // namespace

int main() {
    init_toolkit("\\BIN\\res\\index.skn");
    if (!gdiplus_token) {
        std::fprintf(stderr, "window_demo: no window system (is DISPLAY set?)\n");
        return 1;
    }
    Demo demo;
    paint(demo);
    const platform::PixelRect screen = platform::screen_bounds();
    platform::WindowSpec window_spec;
    window_spec.class_name = kToolkitClassName;
    window_spec.title = u"Window demo";
    window_spec.rect = {screen.x + (screen.w - kWidth) / 2, screen.y + (screen.h - kHeight) / 2, kWidth, kHeight};
    window_spec.layered = true;
    demo.window = platform::create_window(window_spec);
    platform::set_window_proc(demo.window, [&demo](platform::WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
        return demo_proc(demo, w, m, wp, lp);
    });
    platform::show_window(demo.window, platform::SW_SHOW);
    start_transition(demo, true);
    const int code = platform::run_message_loop();
    platform::stop_window_system();
    return code;
}
