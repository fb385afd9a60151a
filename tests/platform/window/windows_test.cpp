#include "headless_fixture.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace platform {
namespace {

using Windows = HeadlessFixture;

WindowSpec spec_of(const char* class_name, PixelRect rect, bool layered) {
    WindowSpec window_spec;
    window_spec.class_name = class_name;
    window_spec.rect = rect;
    window_spec.layered = layered;
    return window_spec;
}

TEST_F(Windows, CreatedHiddenWithIdsNeverGivenAgain) {
    const WindowId a = create_window(spec_of("test", {0, 0, 10, 10}, false));
    ASSERT_NE(a, 0);
    EXPECT_FALSE(is_visible(a));
    EXPECT_FALSE(screen->shown_on_screen(a));
    destroy_window(a);
    EXPECT_FALSE(is_window(a));
    const WindowId b = create_window(spec_of("test", {0, 0, 10, 10}, false));
    EXPECT_NE(a, b);
    EXPECT_EQ(window_rect(a).w, 0);  // a stale id finds nothing
    EXPECT_EQ(create_window(spec_of("no such class", {0, 0, 10, 10}, false)), 0);
}

// Looked up on every message: each window answers with its own data, and a
// window just asked about answers nothing once it is gone.
TEST_F(Windows, UserDataBelongsToItsWindowAndGoesWithIt) {
    const WindowId a = create_window(spec_of("test", {0, 0, 10, 10}, false));
    const WindowId b = create_window(spec_of("test", {0, 0, 10, 10}, false));
    int data_a = 0, data_b = 0;
    set_user_data(a, &data_a);
    set_user_data(b, &data_b);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(user_data(a), &data_a);
        EXPECT_EQ(user_data(b), &data_b);
    }
    EXPECT_EQ(user_data(b), &data_b);
    destroy_window(b);
    EXPECT_EQ(user_data(b), nullptr);
    EXPECT_EQ(user_data(a), &data_a);
    destroy_window(a);
    EXPECT_EQ(user_data(a), nullptr);
    EXPECT_EQ(user_data(0), nullptr);
}

// Only an exit() begun on another thread destroys from there (the
// destructors of global windows): the call neither waits for the UI thread,
// which may be waiting itself, nor touches its windows.
TEST_F(Windows, DestroyingFromAnotherThreadNeitherWaitsForTheUiThreadNorTouchesTheWindow) {
    const WindowId w = create_window(spec_of("test", {0, 0, 10, 10}, false));
    int destroys = 0;
    set_window_proc(w, [&](WindowId, uint32_t m, uintptr_t, intptr_t) -> intptr_t {
        destroys += m == WM_DESTROY;
        return 0;
    });
    auto destroyed = std::async(std::launch::async, [w] { destroy_window(w); });
    const bool returned = destroyed.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    while (destroyed.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) pump_pending();
    EXPECT_TRUE(returned) << "it waited for the UI thread";
    EXPECT_TRUE(is_window(w));
    EXPECT_EQ(destroys, 0);
}

TEST_F(Windows, RegisteringAClassTwiceFails) {
    WindowClass again;
    again.name = "test";
    EXPECT_FALSE(register_class(again));
    EXPECT_NE(find_class("test"), nullptr);
}

TEST_F(Windows, ShowWindowSendsWmShowwindowBeforeTheChange) {
    const WindowId w = create_window(spec_of("test", {0, 0, 10, 10}, false));
    std::vector<bool> visible_when_told;
    set_window_proc(w, [&](WindowId id, uint32_t m, uintptr_t wp, intptr_t) -> intptr_t {
        if (m == WM_SHOWWINDOW) visible_when_told.push_back(is_visible(id) != (wp != 0));
        return 0;
    });
    show_window(w, SW_SHOW);
    show_window(w, SW_SHOW);  // no change: no message
    show_window(w, SW_HIDE);
    EXPECT_EQ(visible_when_told, (std::vector<bool>{true, true}));
}

TEST_F(Windows, ALayeredWindowAppearsWithItsFirstPictureAndPresentNeverShowsIt) {
    const WindowId w = create_window(spec_of("test", {10, 10, 4, 4}, true));
    Surface picture(4, 4);
    picture.clear(0x80800000u);
    present_layered(w, picture, {20, 30, 4, 4}, 200);
    EXPECT_FALSE(screen->shown_on_screen(w));  // hidden stays hidden
    EXPECT_EQ(window_rect(w).x, 20);
    const WindowId fresh = create_window(spec_of("test", {10, 10, 4, 4}, true));
    show_window(fresh, SW_SHOW);
    EXPECT_FALSE(screen->shown_on_screen(fresh));  // nothing to show yet
    present_layered(fresh, picture, {10, 10, 4, 4}, 255);
    EXPECT_TRUE(screen->shown_on_screen(fresh));
    ASSERT_EQ(screen->captures().size(), 2u);
    EXPECT_EQ(screen->captures()[0].alpha, 200);
    EXPECT_EQ(screen->captures()[0].rect.y, 30);
    EXPECT_EQ(screen->captures()[0].picture.pixel(1, 1), 0x80800000u);
}

TEST_F(Windows, PresentLayeredMovesAndResizesWithoutMoveOrSizeMessages) {
    const WindowId w = open({10, 10, 4, 4}, true);
    Surface picture(24, 24);
    present_layered(w, picture, {0, 0, 14, 14}, 255);
    EXPECT_EQ(screen->native_rect(w).w, 14);
    EXPECT_TRUE(logged({WM_MOVE, WM_SIZE}).empty());
    move_window(w, {5, 5, 20, 20});
    EXPECT_EQ(logged_ids({WM_MOVE, WM_SIZE}), (std::vector<uint32_t>{WM_MOVE, WM_SIZE}));
}

TEST_F(Windows, TheScreenBlendsAHalfTransparentWindowOverWhatLiesBehind) {
    const WindowId back = open({0, 0, 20, 20});
    Surface red(20, 20);
    red.clear(0xFFFF0000u);
    present_area(back, red, {0, 0, 20, 20});
    const WindowId front = open({10, 0, 20, 20}, true);
    Surface blue(20, 20);
    blue.clear(0xFF0000FFu);
    present_layered(front, blue, {10, 0, 20, 20}, 128);
    const Surface shown = screen->compose_screen(0xFFFFFFFFu);
    EXPECT_EQ(shown.pixel(5, 5), 0xFFFF0000u);
    const uint32_t mixed = shown.pixel(15, 5);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 127, 2);  // red behind
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 2);          // blue in front
    const uint32_t over_white = shown.pixel(25, 5);
    EXPECT_NEAR(static_cast<int>((over_white >> 8) & 0xFF), 127, 2);
}

// The visual is fixed when the native window is made; being layered later
// must still blend.
TEST_F(Windows, AWindowMadeLayeredAfterCreationBlendsToo) {
    const WindowId back = open({0, 0, 20, 20});
    Surface red(20, 20);
    red.clear(0xFFFF0000u);
    present_area(back, red, {0, 0, 20, 20});
    const WindowId front = open({0, 0, 20, 20});
    set_layered(front, true);
    Surface half_blue(20, 20);
    half_blue.clear(0x80000080u);
    present_layered(front, half_blue, {0, 0, 20, 20}, 255);
    const uint32_t mixed = screen->compose_screen(0xFFFFFFFFu).pixel(5, 5);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 127, 2);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 2);
}

TEST_F(Windows, ALostDisplayRunsTheHandlerOnceAndEndsEveryLoopLevel) {
    const WindowId w = open();
    int lost = 0;
    set_display_lost_handler([&] { ++lost; });
    set_timer(w, 1, 50);
    bool inner_ended = false;
    handlers[WM_TIMER] = [&](const Msg&) -> intptr_t {
        kill_timer(w, 1);
        screen->lose_display();
        screen->lose_display();
        run_message_loop();  // a nested level, say a message box
        inner_ended = true;
        return 0;
    };
    EXPECT_EQ(run_message_loop(), 1);
    EXPECT_TRUE(inner_ended);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(display_lost());
}

TEST_F(Windows, PaintComesWhenIdleAfterInvalidateAndUpdateSendsItAtOnce) {
    const WindowId w = open();
    invalidate_window(w);
    invalidate_window(w);
    EXPECT_TRUE(logged({WM_PAINT}).empty());
    pump_pending();
    EXPECT_EQ(logged({WM_PAINT}).size(), 1u);
    invalidate_window(w);
    update_window(w);
    EXPECT_EQ(logged({WM_PAINT}).size(), 2u);
    pump_pending();
    EXPECT_EQ(logged({WM_PAINT}).size(), 2u);
}

// A paint asked for while the window is hidden waits, however often the
// queue runs dry meanwhile, and comes once the window shows: a layered
// window too, which gets no paint of its own for showing.
TEST_F(Windows, APaintAskedForWhileHiddenComesWhenTheWindowShows) {
    for (const bool layered : {false, true}) {
        const WindowId w = open({0, 0, 20, 20}, layered);
        show_window(w, SW_HIDE);
        pump_pending();
        invalidate_window(w);
        pump_pending();
        pump_pending();
        EXPECT_TRUE(logged({WM_PAINT}).empty()) << "layered " << layered;
        show_window(w, SW_SHOWNA);
        pump_pending();
        EXPECT_EQ(logged({WM_PAINT}).size(), 1u) << "layered " << layered;
        destroy_window(w);
        log.clear();
    }
}

TEST_F(Windows, DestroyingFromInsideWmDestroyIsHarmless) {
    const WindowId w = open();
    int destroys = 0;
    handlers[WM_DESTROY] = [&](const Msg& m) -> intptr_t {
        ++destroys;
        destroy_window(m.window);
        return 0;
    };
    set_timer(w, 1, 10);
    post_message(w, WM_USER);
    send_message(w, WM_CLOSE);  // the default procedure destroys it
    EXPECT_EQ(destroys, 1);
    EXPECT_FALSE(is_window(w));
    log.clear();
    screen->run_for(50);
    EXPECT_TRUE(log.empty());  // neither the posted message nor the timer reach it
}

TEST_F(Windows, DesktopCloseRequestComesAsWmClose) {
    const WindowId w = open();
    screen->request_close(w);
    pump_pending();
    EXPECT_FALSE(is_window(w));
}

TEST_F(Windows, ClassCursorShowsOnMotionAndSetCursorOverridesUntilTheNextMove) {
    const WindowId w = open();
    const CursorId hand = system_cursor(SystemCursor::Hand);
    const CursorId arrow = system_cursor(SystemCursor::Arrow);
    set_class_cursor(w, hand);
    screen->move_pointer(150, 150);
    pump_pending();
    EXPECT_EQ(screen->shown_cursor(), hand);
    set_cursor(arrow);
    EXPECT_EQ(current_cursor(), arrow);
    screen->move_pointer(151, 150);
    pump_pending();
    EXPECT_EQ(screen->shown_cursor(), hand);
    Surface picture(8, 8);
    EXPECT_NE(create_cursor(picture, 2, 2), 0);
    EXPECT_EQ(create_cursor(picture, 9, 2), 0);
}

TEST_F(Windows, ClipboardAndTextInputGoThroughTheBackend) {
    const WindowId w = open();
    set_clipboard_text(u"歌词");
    EXPECT_EQ(clipboard_text(), std::u16string(u"歌词"));
    set_text_input_rect(w, {5, 6, 1, 14});
    ASSERT_TRUE(screen->text_input_rect().has_value());
    EXPECT_EQ(screen->text_input_rect()->y, 6);
    stop_text_input();
    EXPECT_FALSE(screen->text_input_rect().has_value());
}

TEST_F(Windows, TopmostWindowsStayAboveOthers) {
    const WindowId top = open({0, 0, 50, 50});
    set_topmost(top, true);
    raise_window(open({0, 0, 50, 50}));
    EXPECT_EQ(screen->stacking().back(), top);
    EXPECT_TRUE(is_topmost(top));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// CI has no display and no sound device: the window system still runs.
TEST(DefaultWindowSystem, RunsHeadlessWithoutAnyDisplayAndSdl2FailsCleanly) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");  // SDL must not settle for a driver without a screen
    setenv("PLAYER_WINDOW_BACKEND", "sdl2", 1);
    EXPECT_FALSE(start_default_window_system());
    EXPECT_FALSE(window_system_running());

    setenv("PLAYER_WINDOW_BACKEND", "headless", 1);
    ASSERT_TRUE(start_default_window_system());
    WindowClass plain;
    plain.name = "plain";
    register_class(plain);
    WindowSpec window_spec;
    window_spec.class_name = "plain";
    const WindowId w = create_window(window_spec);
    int ticks = 0;
    set_window_proc(w, [&](WindowId, uint32_t m, uintptr_t, intptr_t) -> intptr_t {
        if (m == WM_TIMER && ++ticks == 2) post_quit(0);
        return 0;
    });
    set_timer(w, 1, 100);
    EXPECT_EQ(run_message_loop(), 0);
    EXPECT_EQ(ticks, 2);
    stop_window_system();
    unsetenv("PLAYER_WINDOW_BACKEND");
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

// Begun on a thread, the start registers nothing until it is finished, on
// the thread that finishes it; one dropped unfinished leaves nothing running.
TEST(DefaultWindowSystem, StartedInTwoHalvesTheFinishingThreadBecomesTheUiThread) {
    setenv("PLAYER_WINDOW_BACKEND", "headless", 1);
    { WindowSystemStart dropped = begin_default_window_system(); }
    EXPECT_FALSE(window_system_running());

    std::optional<WindowSystemStart> start;
    std::thread([&] { start.emplace(begin_default_window_system()); }).join();
    EXPECT_FALSE(window_system_running());
    ASSERT_TRUE(start->finish());
    EXPECT_TRUE(window_system_running());
    EXPECT_TRUE(is_ui_thread());
    EXPECT_FALSE(start->finish()) << "finished once";
    EXPECT_FALSE(begin_default_window_system().finish()) << "one already runs";
    EXPECT_TRUE(is_ui_thread());
    stop_window_system();
    unsetenv("PLAYER_WINDOW_BACKEND");
}

// Without a display the SDL2 start fails on its thread and leaves nothing running.
TEST(DefaultWindowSystem, AnSdl2StartBegunWithoutADisplayFinishesFalse) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("PLAYER_WINDOW_BACKEND", "sdl2", 1);
    EXPECT_FALSE(begin_default_window_system().finish());
    EXPECT_FALSE(window_system_running());
    unsetenv("PLAYER_WINDOW_BACKEND");
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace platform
