// What the window shows from its first present to the end of the loading,
// headless: every picture opaque inside the frame (black where the splash
// draws nothing), so a compositor never shows what lies behind, and no red
// of the close button outside the caption buttons once the splash shows.
#include "main_window_host.h"
#include "shell/startup_splash.h"

#include <gtest/gtest.h>

namespace {

class StartupLook : public MainWindowHost {
protected:
    static constexpr int inset = 5;  // the layered window's frame

    // The first point inside the frame whose alpha is not 255, or none.
    static std::optional<std::pair<int, int>> see_through_point(const platform::Surface& picture) {
        for (int y = inset; y < picture.height() - inset; ++y)
            for (int x = inset; x < picture.width() - inset; ++x)
                if ((picture.pixel(x, y) >> 24) != 255) return std::pair{x, y};
        return std::nullopt;
    }
    // Red pixels (strong red, little green and blue) in the top-right corner,
    // outside the caption buttons.
    static int red_outside_caption(const platform::Surface& picture, const Rect& caption) {
        int red = 0;
        for (int y = inset; y < 60; ++y)
            for (int x = picture.width() - 200; x < picture.width() - inset; ++x) {
                if (x >= caption.x && x < caption.x + caption.w && y >= caption.y && y < caption.y + caption.h)
                    continue;
                const uint32_t p = picture.pixel(x, y);
                const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                red += r > 120 && r > 2 * g && r > 2 * b;
            }
        return red;
    }
};

}  // namespace

TEST_F(StartupLook, EveryPictureFromTheFirstPresentToTheEndOfLoadingIsOpaqueAndFreeOfTheCloseGlow) {
    write_settings("[Player]\r\nBkgColor=8495872\r\n");
    screen->clear_captures();
    create_main_window();
    ASSERT_NE(main_hwnd, 0);
    // The pointer on the close button, as a user reaching for it would.
    const Rect caption = main_window.caption_buttons_rect();
    const platform::PixelRect at = platform::window_rect(main_hwnd);
    screen->move_pointer(at.x + caption.x + caption.w - 10, at.y + caption.y + caption.h / 2);

    LoadingSteps steps = real_loading_steps();
    steps.init_engine = {};
    steps.load_plugin = {};
    const LoadingSteps previous = set_loading_steps(steps);
    size_t checked = 0;
    int frames = 0;
    // Every 100 ms of the start-up, every picture presented meanwhile.
    for (int64_t ms = 0; ms < 2000 + 3 * loading_wait_ms && loading_stage() != LoadingStage::Done; ms += 100) {
        screen->run_for(100);
        const auto& captures = screen->captures();
        for (; checked < captures.size(); ++checked) {
            const auto& capture = captures[checked];
            if (capture.window != main_hwnd || capture.picture.width() == 0) continue;
            ++frames;
            const auto hole = see_through_point(capture.picture);
            ASSERT_FALSE(hole) << "at " << capture.time_ms << " ms: see-through at " << hole->first << ", "
                               << hole->second;
            EXPECT_EQ(red_outside_caption(capture.picture, caption), 0) << "at " << capture.time_ms << " ms";
        }
    }
    set_loading_steps(previous);
    EXPECT_EQ(loading_stage(), LoadingStage::Done);
    EXPECT_GT(frames, 10);
}
