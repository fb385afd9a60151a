#include "framework/skin_window.h"

#include "framework/depth_list.h"
#include "framework/fonts.h"
#include "framework/skin_resources.h"
#include "framework/toolkit_defaults.h"
#include "platform/code_page.h"
#include "platform/window/headless/headless_backend.h"
#include "platform/window/window_system.h"
#include "golden_picture.h"
#include "pixel_colours.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace platform {

namespace {

constexpr uint32_t normal_colour = 0xFF2040A0;
constexpr uint32_t hot_colour = 0xFF40A0FF;
constexpr uint32_t pressed_colour = 0xFF102050;


ImagePtr solid(int w, int h, uint32_t colour) {
    auto image = std::make_unique<Image>(w, h);
    image->clear(colour);
    return image;
}

// A headless screen, the toolkit's defaults and 30 x 20 caption pictures in
// one colour per state.
class SkinWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = start_headless_window_system();
        ASSERT_NE(screen, nullptr);
        set_standard_toolkit_defaults();
        for (int type = 1; type <= 7; ++type) {
            if (type == 5) continue;
            skin_resources.caption_images[type][1] = solid(30, 20, normal_colour);
            skin_resources.caption_images[type][2] = solid(30, 20, hot_colour);
            skin_resources.caption_images[type][3] = solid(30, 20, pressed_colour);
        }
    }
    void TearDown() override {
        window.destroy();
        dispose_skin_images();
        stop_window_system();
    }

    // A layered, shown window at (100, 100) of 400 x 200.
    void open(SkinWindowOptions options = {}) {
        if (!options.rect) options.rect = Rect{100, 100, 400, 200};
        if (!options.style) options.style = 14;  // close, menu, minimise; not centred
        ASSERT_TRUE(window.create(options));
        window.set_layered(true);
        window.visible(true);
        window.redraw();
        pump_pending();
    }

    uint32_t shown_pixel(int x, int y) {
        const Surface* picture = screen->window_picture(window.hwnd());
        return picture ? picture->pixel(x, y) : 0;
    }

    // Screen point of a window point.
    void move_to(int x, int y) {
        screen->move_pointer(window.x() + x, window.y() + y);
        pump_pending();
    }

    HeadlessBackend* screen = nullptr;
    SkinWindow window;
};

TEST(UpdateRect, TravelsByValue) {
    const Rect cases[] = {{0, 0, 0, 0}, {10, 20, 300, 400}, {-5, -6, 7, 8}, {32767, -32768, 1, 1}};
    for (const Rect& r : cases) EXPECT_EQ(unpack_update_rect(pack_update_rect(r)), r);
}

TEST_F(SkinWindowTest, ChromeHasBackgroundGlowFrameAndCaptionButtons) {
    open({.rect = Rect{100, 100, 400, 200}, .style = 14, .background_colour = 0x0000FF, .frame = 1});
    // Background: opaque red inside the frame inset.
    uint32_t centre = shown_pixel(200, 100);
    EXPECT_EQ(alpha_of(centre), 255);
    EXPECT_GT(red_of(centre), 200);
    EXPECT_LT(blue_of(centre), 30);
    // The glow fades toward the edge: partly transparent in the ring.
    uint32_t ring = shown_pixel(3, 100);
    EXPECT_GT(alpha_of(ring), 0);
    EXPECT_LT(alpha_of(ring), 255);
    EXPECT_LT(alpha_of(shown_pixel(0, 100)), alpha_of(ring));
    // Close, menu and minimise, edge to edge from the right at the inset.
    EXPECT_EQ(window.caption_buttons()[0].rect, (Rect{370, 5, 30, 20}));
    EXPECT_EQ(shown_pixel(385, 15), normal_colour);
    EXPECT_EQ(shown_pixel(355, 15), normal_colour);
    EXPECT_EQ(shown_pixel(325, 15), normal_colour);
    EXPECT_NE(shown_pixel(295, 15), normal_colour);
}

TEST_F(SkinWindowTest, AnOpaqueBackgroundColourFillsTheInsideOfTheFrameToItsEdges) {
    open({.rect = Rect{100, 100, 400, 200}, .style = 14, .background_colour = 0x0000FF, .frame = 1});
    const std::pair<int, int> inside[] = {{5, 5}, {5, 194}, {394, 194}, {200, 5}, {200, 100}};
    for (const auto& [x, y] : inside) EXPECT_EQ(shown_pixel(x, y), 0xFFFF0000u) << x << ", " << y;
}

TEST_F(SkinWindowTest, ChromeLooksAsDrawn) {
    init_fonts();
    SkinWindowOptions options;
    options.title.set_ansi(platform::utf8_to_gb18030("Player 播放器"));
    options.rect = Rect{0, 0, 300, 160};
    options.style = 14;
    options.background_colour = 0x503020;
    options.frame = 1;
    open(options);
    EXPECT_TRUE(matches_golden("framework", "skin_window_chrome", *screen->window_picture(window.hwnd())));
}

TEST_F(SkinWindowTest, WithoutFrameTheWholeWindowIsVeiled) {
    open({.background_colour = 0xFFFFFF, .frame = 0});
    uint32_t centre = shown_pixel(200, 100);
    EXPECT_LT(red_of(centre), 200);  // white under black at alpha 100
    EXPECT_GT(red_of(centre), 100);
}

TEST_F(SkinWindowTest, PictureBackgroundStretchesAndSetsTheThemeColour) {
    Surface red(2, 2);
    red.clear(0xFFFF0000);
    open({.picture_bytes = image_to_bytes(&red), .frame = 1});
    EXPECT_EQ(shown_pixel(200, 100) & 0x00FFFFFF, 0x00FF0000u);
    EXPECT_EQ(window.theme_colour(), 0x000000FF);  // red, as settings keep colours

    EXPECT_FALSE(window.set_background_image("not a picture"));
    EXPECT_TRUE(window.set_background_image(image_to_bytes(solid(4, 4, 0xFFFFFFFF).get())));  // white is taken
    EXPECT_EQ(shown_pixel(200, 100) & 0x00FFFFFF, 0x00FFFFFFu);
}

// What the widgets are composed over is the chrome as painted, pixel for
// pixel; a plain background keeps only its band (the title's rows
// included), not a second picture as large as the window.
TEST_F(SkinWindowTest, TheBackdropRestoresTheChromeAsPaintedAndAPlainOneKeepsItsBand) {
    init_fonts();
    Surface gradient(2, 2);
    gradient.set_pixel(0, 0, 0xFFFF0000u);
    gradient.set_pixel(1, 1, 0xFF0000FFu);
    struct Case {
        const char* name;
        SkinWindowOptions options;
        size_t kept_per_mille;  // of a picture as large as the window, at most
    };
    const Case cases[] = {
        {"framed colour", {.style = 0, .background_colour = 0x0000FF, .hide_title = true, .frame = 1}, 100},
        {"veiled colour", {.style = 0, .background_colour = 0xFFFFFF, .hide_title = true, .frame = 0}, 100},
        {"colour under a title", {.title = WideText::from_utf16(u"Player"), .style = 0, .background_colour = 0x503020,
                                  .frame = 1}, 500},
        {"picture", {.style = 0, .picture_bytes = image_to_bytes(&gradient), .hide_title = true, .frame = 1}, 1000},
    };
    for (const Case& c : cases) {
        open(c.options);
        const Surface& composed = *window.composed_buffer().surface;
        int differing = 0;
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x) differing += composed.pixel(x, y) != window.background_pixel(x, y);
        EXPECT_EQ(differing, 0) << c.name;
        const size_t whole = static_cast<size_t>(window.width()) * window.height() * 4;
        EXPECT_LE(window.backdrop().kept_bytes(), whole * c.kept_per_mille / 1000) << c.name;
        window.destroy();
    }
}

TEST_F(SkinWindowTest, LayeredPresentCarriesOpacityAndPushesTheWholeBuffer) {
    open({.background_colour = 0x00FF00});
    window.set_opacity(128);
    screen->clear_captures();
    window.present(Rect{10, 10, 5, 5});
    ASSERT_FALSE(screen->captures().empty());
    const auto& capture = screen->captures().back();
    EXPECT_EQ(capture.alpha, 128);
    EXPECT_TRUE(capture.layered);
    EXPECT_EQ(capture.rect.w, 400);
    EXPECT_EQ(window.set_opacity(300), 300);
    EXPECT_EQ(window.opacity(), 44);
}

TEST_F(SkinWindowTest, NonLayeredPresentCopiesOnlyTheRectangleAndTheNotedChanges) {
    ASSERT_TRUE(window.create({.rect = Rect{0, 0, 100, 80}, .style = 43, .background_colour = 0x00FF00}));
    window.visible(true);
    window.rebuild_buffers();
    window.present(Rect{10, 10, 5, 5});
    ASSERT_FALSE(screen->captures().empty());
    // The rebuilt buffer had not been shown: all of it goes with the rectangle.
    EXPECT_NE(screen->captures().back().picture.pixel(30, 30), 0u);

    Surface& composed = *window.composed_buffer().surface;
    for (const auto& [x, y] : {std::pair{12, 12}, std::pair{30, 30}, std::pair{60, 50}}) composed.set_pixel(x, y, 0xFF0000FFu);
    window.note_changed(Rect{60, 50, 1, 1});
    screen->clear_captures();
    window.present(Rect{10, 10, 5, 5});
    ASSERT_EQ(screen->captures().size(), 2u);
    const Surface& picture = screen->captures().back().picture;
    EXPECT_EQ(picture.pixel(12, 12), 0xFF0000FFu);
    EXPECT_EQ(picture.pixel(60, 50), 0xFF0000FFu);
    EXPECT_NE(picture.pixel(30, 30), 0xFF0000FFu);  // drawn but never noted nor asked for
}

// The meter, the seek bar and the time change in one frame; one asks for the
// present. It sends those areas alone, and the window then shows what a
// present of the whole buffer would.
TEST_F(SkinWindowTest, LayeredPresentSendsEveryChangeSinceTheLastAndNothingElse) {
    open({.background_colour = 0x00FF00});
    Surface& composed = *window.composed_buffer().surface;
    const auto paint = [&](const Rect& r, uint32_t colour) {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) composed.set_pixel(x, y, colour);
    };
    const Rect meter{20, 150, 30, 10}, seek_bar{60, 170, 200, 4}, time{300, 20, 40, 12};
    paint(meter, 0xFFFF0000u);
    window.note_changed(meter);
    paint(seek_bar, 0xFF0000FFu);
    window.note_changed(seek_bar);
    paint(time, 0xFFFFFFFFu);
    screen->clear_captures();
    window.present(time);

    ASSERT_EQ(screen->captures().size(), 1u);
    const auto& capture = screen->captures().back();
    int64_t sent = 0;
    for (const PixelRect& area : capture.areas) sent += int64_t{area.w} * area.h;
    EXPECT_EQ(sent, 30 * 10 + 200 * 4 + 40 * 12) << "only the three changed areas";
    const Surface* shown = screen->window_picture(window.hwnd());
    ASSERT_NE(shown, nullptr);
    for (int y = 0; y < composed.height(); ++y)
        for (int x = 0; x < composed.width(); ++x) ASSERT_EQ(shown->pixel(x, y), composed.pixel(x, y)) << x << "," << y;

    // The next frame: the meter alone.
    paint(meter, 0xFFFFFF00u);
    screen->clear_captures();
    window.present(meter);
    ASSERT_EQ(screen->captures().size(), 1u);
    EXPECT_EQ(screen->captures().back().areas, (std::vector<PixelRect>{{20, 150, 30, 10}}));
    EXPECT_EQ(shown_pixel(25, 155), 0xFFFFFF00u);
}

TEST_F(SkinWindowTest, NothingChangedPresentsNothing) {
    open();
    screen->clear_captures();
    window.present(Rect{10, 10, 0, 0});
    EXPECT_TRUE(screen->captures().empty());
}

TEST_F(SkinWindowTest, HoverFadesTheButtonInThirteenSteps) {
    open();
    move_to(385, 15);
    EXPECT_EQ(window.caption_buttons()[0].state, caption_hot);
    screen->clear_captures();
    screen->run_for(10 * 6);  // timers tick at 10 ms at the fastest
    // Half-way the picture is a mix of the normal and the hot colour.
    uint32_t mixed = shown_pixel(385, 15);
    EXPECT_NE(mixed, normal_colour);
    EXPECT_NE(mixed, hot_colour);
    screen->run_for(10 * 8);
    EXPECT_EQ(shown_pixel(385, 15), hot_colour);
    EXPECT_EQ(window.caption_buttons()[0].shown_state, caption_hot);
    size_t presents = screen->captures().size();
    screen->run_for(100);
    EXPECT_EQ(screen->captures().size(), presents);  // the fade timer is gone
}

TEST_F(SkinWindowTest, CloseButtonClosesUnlessTheHookVetoes) {
    open();
    int32_t vetoed = 0;
    window.set_hooks([&](int32_t, CaptionButtonType type) { return type == CaptionButtonType::Close ? ++vetoed : 0; });
    int32_t id = window.hwnd();
    screen->click(window.x() + 385, window.y() + 15);
    pump_pending();
    EXPECT_EQ(vetoed, 1);
    EXPECT_TRUE(is_window(id));
    EXPECT_EQ(window.caption_buttons()[0].state, caption_hot);

    window.set_hooks(CaptionHook{});
    screen->advance_clock(1000);  // not a double click
    screen->click(window.x() + 385, window.y() + 15);
    pump_pending();
    EXPECT_FALSE(is_window(id));
    EXPECT_EQ(window.hwnd(), 0);
    EXPECT_EQ(node_of(-1), nullptr);
}

TEST_F(SkinWindowTest, MinimiseMaximiseAndRestore) {
    open({.style = 2 | 8 | 64});  // close, minimise, maximise
    screen->click(window.x() + 355, window.y() + 15);
    pump_pending();
    EXPECT_TRUE(is_minimized(window.hwnd()));
    show_window(window.hwnd(), SW_RESTORE);

    screen->advance_clock(1000);
    screen->click(window.x() + 325, window.y() + 15);
    pump_pending();
    PixelRect work = work_area(window.hwnd());
    EXPECT_EQ((Rect{window.x(), window.y(), window.width(), window.height()}), (Rect{work.x, work.y, work.w, work.h}));
    EXPECT_EQ(window.caption_buttons()[2].type, CaptionButtonType::Restore);

    const Rect& restore = window.caption_buttons()[2].rect;
    screen->advance_clock(1000);
    screen->click(window.x() + restore.x + 15, window.y() + restore.y + 10);
    pump_pending();
    EXPECT_EQ((Rect{window.x(), window.y(), window.width(), window.height()}), (Rect{100, 100, 400, 200}));
    EXPECT_EQ(window.caption_buttons()[2].type, CaptionButtonType::Maximize);
}

TEST_F(SkinWindowTest, CaptionDragMovesTheWindow) {
    open();
    screen->move_pointer(150, 120);
    screen->press();
    screen->move_pointer(170, 150);
    screen->move_pointer(180, 160);
    screen->release();
    pump_pending();
    EXPECT_EQ(window.x(), 130);
    EXPECT_EQ(window.y(), 140);
    EXPECT_FALSE(window.drag_started());  // cleared by the move
}

TEST_F(SkinWindowTest, BorderResizeStopsAtTheMinimumSize) {
    open({.min_width = 300, .min_height = 150});
    window.resizable(1);
    screen->move_pointer(window.x() + 399, window.y() + 100);  // right edge
    screen->press();
    screen->move_pointer(window.x() + 250, window.y() + 100);
    screen->move_pointer(window.x() + 100, window.y() + 100);
    screen->release();
    pump_pending();
    EXPECT_EQ(window.width(), 300);
    EXPECT_EQ(window.composed_buffer().width, 300);
}

TEST_F(SkinWindowTest, BorderHitTestSetsTheZonesCursor) {
    open();
    EXPECT_EQ(window.border_hit_test(398, 10), 0);  // not resizable
    window.resizable(1);
    EXPECT_EQ(window.border_hit_test(398, 4), 3);
    EXPECT_EQ(window.border_hit_test(398, 10), 4);
    move_to(398, 10);
    move_to(398, 11);
    EXPECT_EQ(screen->shown_cursor(), cursor_for_kind(static_cast<int32_t>(CursorKind::SizeWE)));
}

// The buttons reach into the glow border, outside the frame's blit clip:
// what the hover drew there must go with the fade back.
TEST_F(SkinWindowTest, AFadedOutHoverLeavesNothingBehind) {
    skin_resources.caption_images[1][1] = solid(30, 20, 0);  // at rest only the glyph shows, here none
    open({.frame = 1});
    const Surface never_hovered = *screen->window_picture(window.hwnd());
    move_to(385, 15);
    screen->run_for(200);
    screen->move_pointer(50, 50);  // off the window
    pump_pending();
    screen->run_for(200);
    const Surface& shown = *screen->window_picture(window.hwnd());
    int differing = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 300; x < 400; ++x) differing += shown.pixel(x, y) != never_hovered.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(SkinWindowTest, ThePointerShowsTheCursorOfWhatIsUnderItAtEveryMove) {
    open();
    window.resizable(1);
    auto cursor = [](CursorKind kind) { return cursor_for_kind(static_cast<int32_t>(kind)); };
    struct Step {
        const char* what;
        int x, y;
        CursorKind kind;
    } steps[] = {
        {"a caption button", 385, 15, CursorKind::Hand},
        {"the middle", 200, 100, CursorKind::Arrow},
        {"the right border", 398, 100, CursorKind::SizeWE},
        {"the bottom right corner", 398, 198, CursorKind::SizeNWSE},
        {"a caption button again", 355, 15, CursorKind::Hand},
        {"the top border beside the buttons", 200, 1, CursorKind::SizeNS},
        {"the middle again", 150, 120, CursorKind::Arrow},
    };
    for (const Step& step : steps) {
        move_to(step.x, step.y);
        EXPECT_EQ(screen->shown_cursor(), cursor(step.kind)) << step.what;
    }
    screen->move_pointer(50, 50);  // leave, and come back into the middle
    pump_pending();
    move_to(385, 15);
    move_to(200, 100);
    EXPECT_EQ(screen->shown_cursor(), cursor(CursorKind::Arrow)) << "after leaving and coming back";
}

TEST_F(SkinWindowTest, APressFadesToThePressedPictureInThirteenSteps) {
    open();
    move_to(385, 15);
    screen->run_for(200);
    ASSERT_EQ(shown_pixel(385, 15), hot_colour);
    screen->press();
    pump_pending();
    EXPECT_EQ(shown_pixel(385, 15), hot_colour);  // no step has run yet
    screen->run_for(5 * 6);
    const uint32_t mixed = shown_pixel(385, 15);
    EXPECT_NE(mixed, hot_colour);
    EXPECT_NE(mixed, pressed_colour);
    screen->run_for(200);
    EXPECT_EQ(shown_pixel(385, 15), pressed_colour);
    EXPECT_EQ(window.caption_buttons()[0].shown_state, caption_pressed);
    window.set_hooks([](int32_t, CaptionButtonType) { return 1; });  // keep the window open
    screen->release();
    pump_pending();
    screen->run_for(200);
    EXPECT_EQ(shown_pixel(385, 15), hot_colour);  // the release fades back to hot
}

// Enter in a message box answers and closes it: the hook destroys the
// window, which clears the hooks, while it runs.
TEST_F(SkinWindowTest, AHookThatDestroysItsWindowRunsToItsEnd) {
    open();
    auto answers = std::make_shared<std::vector<int>>();
    const std::vector<int> seen_by_hook{1, 2, 3};
    window.set_hooks(std::nullopt, [this, answers, seen_by_hook](int32_t, uint32_t message, uintptr_t, intptr_t,
                                                                 intptr_t&) -> int32_t {
        if (message != WM_USER) return 0;
        window.destroy();
        *answers = seen_by_hook;  // the hook's own captures are still there
        return 1;
    });
    send_message(window.hwnd(), WM_USER);
    EXPECT_EQ(*answers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(window.hwnd(), 0);
}

TEST_F(SkinWindowTest, PreHookCanTakeAMessageWhole) {
    open();
    int seen = 0;
    window.set_hooks(std::nullopt, [&](int32_t, uint32_t message, uintptr_t, intptr_t, intptr_t& result) -> int32_t {
        if (message != WM_CLOSE) return 0;
        ++seen;
        result = 7;
        return 1;
    });
    EXPECT_EQ(send_message(window.hwnd(), WM_CLOSE), 7);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(is_window(window.hwnd()));
}

TEST_F(SkinWindowTest, FadeShowsStepByStepAndReportsTheEnd) {
    ASSERT_TRUE(window.create({.rect = Rect{100, 100, 400, 200}, .style = 43, .background_colour = 0xFF}));
    window.set_layered(true);
    int32_t done_for = 0;
    window.set_transition(TransitionKind::Fade, 0, [&](int32_t w) { done_for = w; });
    screen->clear_captures();
    window.visible(true);
    EXPECT_TRUE(window.transition_running());
    ASSERT_EQ(screen->captures().size(), 1u) << "the first step shows at once, not a tick later";
    window.present();  // presenting waits while the transition runs
    EXPECT_EQ(screen->captures().size(), 1u);
    screen->run_for(16 * 30);
    EXPECT_FALSE(window.transition_running());
    EXPECT_TRUE(window.transition().snapshot().empty()) << "the window's picture copy goes with the end";
    EXPECT_EQ(done_for, window.hwnd());
    std::vector<int> alphas;
    for (const auto& c : screen->captures()) alphas.push_back(c.alpha);
    ASSERT_EQ(alphas.size(), 26u);
    EXPECT_EQ(alphas.front(), 10);
    EXPECT_EQ(alphas.back(), 255);
}

TEST_F(SkinWindowTest, AShowsFadeKeepsThePictureOfItsFirstStep) {
    ASSERT_TRUE(window.create({.rect = Rect{100, 100, 400, 200}, .style = 43, .background_colour = 0xFF}));
    window.set_layered(true);
    window.set_transition(TransitionKind::Fade);
    screen->clear_captures();
    window.visible(true);
    EXPECT_FALSE(window.transition().snapshot().empty()) << "copied once the window is up";
    window.background_colour(0xFF00);  // the window's own picture changes under the fade
    screen->run_for(16 * 30);
    const auto& captures = screen->captures();
    ASSERT_EQ(captures.size(), 26u);
    const uint32_t shown = captures.front().picture.pixel(200, 100);
    EXPECT_EQ(shown & 0xFFFF, 0u) << "red, as the window was when shown";
    for (const auto& c : captures) EXPECT_EQ(c.picture.pixel(200, 100), shown) << "alpha " << int(c.alpha);
}

TEST_F(SkinWindowTest, CloseWaitsForTheHideTransition) {
    open();
    window.set_transition(TransitionKind::Fade);
    int32_t id = window.hwnd();
    send_message(id, WM_CLOSE);
    EXPECT_FALSE(is_window(id));
    EXPECT_EQ(screen->captures().back().alpha, 0);
}

TEST_F(SkinWindowTest, ASecondCloseDuringTheHideIsIgnored) {
    open();
    int done = 0;
    window.set_transition(TransitionKind::Fade, 0, [&](int32_t) { ++done; });
    int32_t id = window.hwnd();
    post_message(id, WM_CLOSE);
    post_message(id, WM_CLOSE);
    pump_pending();
    EXPECT_FALSE(is_window(id));
    EXPECT_EQ(done, 1);
}

TEST_F(SkinWindowTest, DestroyUnlinksAndLeavesAStaleHandle) {
    open();
    SkinWindow second;
    ASSERT_TRUE(second.create({.rect = Rect{0, 0, 100, 100}}));
    Handle first = window.handle();
    Handle old = second.handle();
    EXPECT_EQ(peek_field(first, NodeField::WindowNext), old);
    EXPECT_EQ(window_list_tail(), old);
    second.destroy();
    EXPECT_EQ(node_of(old), nullptr);
    EXPECT_EQ(SkinWindow::from_window(second.hwnd()), nullptr);
    EXPECT_EQ(window_list_tail(), first);
    EXPECT_TRUE(second.create({.rect = Rect{0, 0, 100, 100}}));
    EXPECT_NE(second.handle(), old);
}

using ThreadedSkinWindowTest = SkinWindowTest;

TEST_F(ThreadedSkinWindowTest, WorkerRepaintsWhileTheWindowResizes) {
    open();
    std::atomic<bool> done{false};
    const int32_t id = window.hwnd();
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i) send_message(id, SkinWindow::repaint_message(), 0, pack_update_rect({0, 0, 50, 50}));
        done = true;
        post_to_ui([] {});
    });
    int grow = 0;
    run_until([&] {
        window.move_resize(std::nullopt, std::nullopt, 400 + (++grow % 50), 200);
        return done.load();
    });
    worker.join();
    EXPECT_EQ(window.composed_buffer().width, window.width());
}

}  // namespace

namespace {

TEST_F(SkinWindowTest, ExtendedStylesChangeOnlyWhenTheyDiffer) {
    ASSERT_TRUE(window.create({.rect = Rect{0, 0, 100, 80}, .style = 43}));
    const int32_t id = window.hwnd();
    EXPECT_TRUE(set_ex_style_bit(id, 0, WS_EX_LAYERED | WS_EX_TOPMOST));
    EXPECT_TRUE(is_layered(id));
    EXPECT_TRUE(is_topmost(id));
    EXPECT_FALSE(set_ex_style_bit(id, 0, WS_EX_TOPMOST));
    EXPECT_TRUE(set_ex_style_bit(id, WS_EX_TOPMOST, 0));
    EXPECT_FALSE(is_topmost(id));
    EXPECT_TRUE(is_layered(id));
    EXPECT_FALSE(set_ex_style_bit(0, 0, WS_EX_TOPMOST));
}

}  // namespace

}  // namespace platform
