// The SDL2 backend on a private Xvfb with a compositor: what it shows must
// match what the headless backend composes for the same scene, and real
// input (xdotool) must arrive as the same messages.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/window/headless/headless_backend.h"
#include "platform/window/sdl2/sdl2_backend.h"
#include "platform/window/window_system.h"
#include "xvfb_session.h"

namespace platform {
namespace {

constexpr int kScreenW = 320, kScreenH = 240;

struct Scene {
    WindowId back = 0, front = 0, popup = 0;
    std::vector<Msg> log;
    std::function<void(const Msg&)> react;
    // What presents each window's picture, on WM_PAINT too: nothing else
    // keeps a copy to show again when a window is mapped or uncovered.
    std::map<WindowId, std::function<void()>> paint;
};

WindowId open_window(Scene& scene, PixelRect rect, bool layered, bool popup) {
    WindowSpec window_spec;
    window_spec.class_name = "scene";
    window_spec.rect = rect;
    window_spec.layered = layered;
    window_spec.popup = popup;
    const WindowId id = create_window(window_spec);
    set_window_proc(id, [&scene](WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
        scene.log.push_back(Msg{w, m, wp, lp});
        if (scene.react) scene.react(Msg{w, m, wp, lp});
        if (auto painter = scene.paint.find(w); m == WM_PAINT && painter != scene.paint.end()) painter->second();
        return default_window_proc(w, m, wp, lp);
    });
    return id;
}

// An opaque red window, and over it a layered one: opaque blue on the left,
// half-transparent blue on the right, shown at opacity 200. `layered_later`:
// the front window is made layered only after its creation.
void build_scene(Scene& scene, bool layered_later = false) {
    WindowClass scene_class;
    scene_class.name = "scene";
    register_class(scene_class);
    scene.back = open_window(scene, {20, 20, 160, 120}, false, false);
    show_window(scene.back, SW_SHOW);
    auto red = std::make_shared<Surface>(160, 120);
    red->clear(0xFFFF0000u);
    scene.paint[scene.back] = [id = scene.back, red] { present_area(id, *red, {0, 0, 160, 120}); };
    scene.paint[scene.back]();
    scene.front = open_window(scene, {100, 60, 120, 100}, !layered_later, false);
    if (layered_later) set_layered(scene.front, true);
    auto blue = std::make_shared<Surface>(120, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x) blue->set_pixel(x, y, x < 60 ? 0xFF0000FFu : 0x80000080u);
    show_window(scene.front, SW_SHOW);
    scene.paint[scene.front] = [id = scene.front, blue] { present_layered(id, *blue, window_rect(id), 200); };
    scene.paint[scene.front]();
}

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

bool has_message(const Scene& scene, WindowId window, uint32_t message) {
    for (const Msg& m : scene.log)
        if (m.window == window && m.message == message) return true;
    return false;
}

TEST(Sdl2OnXvfb, LayeredWindowsBlendInputArrivesAndPopupsCloseOnOutsideClicks) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, true));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(x.run("xdotool mousemove 318 238"));  // the pointer sprite out of the way
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    Scene real;
    build_scene(real);

    // Wait until the compositor shows the half-transparent part over the red window.
    int w = 0, h = 0;
    std::vector<uint32_t> shown;
    auto at = [&](int px, int py) { return shown[static_cast<size_t>(py) * w + px]; };
    ASSERT_TRUE(pump_until([&] {
        shown = x.screen(w, h);
        // Blue over red: no green, unlike the grey background.
        return w == kScreenW && !shown.empty() && (at(170, 100) >> 8 & 0xFF) < 0x20 && (at(170, 100) & 0xFF) > 0x40;
    })) << "the layered window never appeared";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pump_pending();
    shown = x.screen(w, h);
    const uint32_t background = at(5, 5);

    // Real input: a click on the layered window.
    ASSERT_TRUE(x.run("xdotool mousemove 130 90 click 1"));
    EXPECT_TRUE(pump_until([&] { return has_message(real, real.front, WM_LBUTTONUP); }));
    for (const Msg& m : real.log)
        if (m.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(m.window, real.front);
            EXPECT_EQ(point_x(m.lparam), 30);
            EXPECT_EQ(point_y(m.lparam), 30);
        }

    // A pop-up loses its focus to a click on no window of the program, and
    // hides itself then; the program's windows get their clicks again.
    real.popup = open_window(real, {240, 20, 60, 60}, false, true);
    real.react = [&real](const Msg& m) {
        if (m.window == real.popup && m.message == WM_KILLFOCUS) show_window(real.popup, SW_HIDE);
    };
    show_window(real.popup, SW_SHOW);
    auto green = std::make_shared<Surface>(60, 60);
    green->clear(0xFF00FF00u);
    real.paint[real.popup] = [id = real.popup, green] { present_area(id, *green, {0, 0, 60, 60}); };
    real.paint[real.popup]();
    pump_until([] { return true; });
    ASSERT_TRUE(x.run("xdotool mousemove 260 40 click 1"));  // on the pop-up: an ordinary click
    EXPECT_TRUE(pump_until([&] { return has_message(real, real.popup, WM_LBUTTONUP); }));
    EXPECT_FALSE(has_message(real, real.popup, WM_KILLFOCUS));
    ASSERT_TRUE(x.run("xdotool mousemove 300 220 click 1"));
    EXPECT_TRUE(pump_until([&] { return has_message(real, real.popup, WM_KILLFOCUS); }));
    EXPECT_FALSE(is_visible(real.popup));
    EXPECT_EQ(focus_window(), real.front);  // back to the window focused before the pop-up
    real.log.clear();
    ASSERT_TRUE(x.run("xdotool mousemove 40 40 click 1"));
    EXPECT_TRUE(pump_until([&] { return has_message(real, real.back, WM_LBUTTONUP); }));

    // Keys reach the focus window with their characters.
    real.log.clear();
    ASSERT_TRUE(x.run("xdotool key BackSpace type b"));
    std::vector<uintptr_t> chars;
    pump_until([&] {
        chars.clear();
        for (const Msg& m : real.log)
            if (m.message == WM_CHAR && m.window == real.back) chars.push_back(m.wparam);
        return chars.size() >= 2;
    });
    EXPECT_EQ(chars, (std::vector<uintptr_t>{8, 'b'}));
    EXPECT_TRUE(has_message(real, real.back, WM_KEYDOWN));
    stop_window_system();

    // The same scene, composed by the headless backend.
    HeadlessOptions options;
    options.screen = {0, 0, kScreenW, kScreenH};
    HeadlessBackend* headless = start_headless_window_system(options);
    ASSERT_NE(headless, nullptr);
    Scene expected;
    build_scene(expected);
    const Surface composed = headless->compose_screen(background);
    stop_window_system();

    int mismatches = 0;
    for (int py = 0; py < kScreenH; py += 4)
        for (int px = 0; px < kScreenW; px += 4)
            if (!near(at(px, py), composed.pixel(px, py) | 0xFF000000u, 4)) {
                ++mismatches;
                ADD_FAILURE() << px << "," << py << std::hex << " shown " << at(px, py) << " composed "
                              << composed.pixel(px, py);
            }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(near(at(130, 100), composed.pixel(130, 100), 4));  // opaque blue at 200 over red
    EXPECT_TRUE(near(at(200, 100), composed.pixel(200, 100), 4));  // half blue at 200 over red
    EXPECT_TRUE(near(at(200, 150), composed.pixel(200, 150), 4));  // half blue over the background
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The scene on a new Xvfb without a compositor, until its layered window
// shows at full strength: false when it never does, the window system then
// stopped; it runs on otherwise.
bool scene_shown_without_compositor(XvfbSession& x, Scene& scene, std::vector<uint32_t>& shown, int& w, int& h) {
    if (!x.start(kScreenW, kScreenH, false) || !x.run("xdotool mousemove 318 238")) return false;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!start_window_system(make_sdl2_backend())) return false;
    build_scene(scene);
    const bool appeared = pump_until([&] {
        shown = x.screen(w, h);
        return w == kScreenW && !shown.empty() && shown[100 * w + 130] == 0xFF0000FFu;
    });
    if (!appeared) stop_window_system();
    return appeared;
}

TEST(Sdl2OnXvfb, WithoutACompositorLayeredWindowsShowOpaqueAndUnfaded) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    Scene scene;
    int w = 0, h = 0;
    std::vector<uint32_t> shown;
    const bool appeared = scene_shown_without_compositor(x, scene, shown, w, h);
    stop_window_system();
    ASSERT_TRUE(appeared) << "the layered window never appeared at full strength";
    EXPECT_TRUE(near(shown[100 * w + 200], 0xFF000080u, 2));  // its stored colour, not blended
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(Sdl2OnXvfb, TheMoveLoopFollowsRealPointerMotion) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    ASSERT_TRUE(x.run("xdotool mousemove 318 238"));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    Scene scene;
    build_scene(scene);
    scene.react = [&scene](const Msg& m) {
        if (m.window == scene.front && m.message == WM_LBUTTONDOWN) run_move_loop(scene.front);
    };
    pump_pending();
    ASSERT_TRUE(x.run("xdotool mousemove 150 70 mousedown 1"));
    std::thread rest([&] {
        x.run("xdotool sleep 0.2 mousemove 160 80 sleep 0.1 mousemove 170 90 sleep 0.1 mousemove 190 95 sleep 0.2 "
              "mouseup 1");
    });
    const bool moved = pump_until([&] { return window_rect(scene.front).x == 140 && !key_is_down(VK_LBUTTON); });
    rest.join();
    EXPECT_TRUE(moved) << window_rect(scene.front).x << "," << window_rect(scene.front).y;
    EXPECT_EQ(window_rect(scene.front).y, 85);
    EXPECT_FALSE(has_message(scene, scene.front, WM_LBUTTONUP));  // the loop ate it
    stop_window_system();
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(Sdl2OnXvfb, AWindowMadeLayeredAfterCreationBlendsAsComposedHeadless) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, true));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(x.run("xdotool mousemove 318 238"));
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    Scene real;
    build_scene(real, true);
    int w = 0, h = 0;
    std::vector<uint32_t> shown;
    const bool appeared = pump_until([&] {
        shown = x.screen(w, h);
        return w == kScreenW && !shown.empty() && (shown[100 * w + 130] & 0xFF) > 0x40;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pump_pending();
    shown = x.screen(w, h);
    stop_window_system();
    ASSERT_TRUE(appeared) << "the window never appeared";

    HeadlessOptions options;
    options.screen = {0, 0, kScreenW, kScreenH};
    HeadlessBackend* headless = start_headless_window_system(options);
    ASSERT_NE(headless, nullptr);
    Scene expected;
    build_scene(expected, true);
    const Surface composed = headless->compose_screen(shown[5 * w + 5]);
    stop_window_system();
    // Half-transparent blue at 200 over the red window and over the desktop.
    for (const auto& [px, py] : {std::pair{200, 100}, std::pair{200, 150}, std::pair{130, 100}})
        EXPECT_TRUE(near(shown[static_cast<size_t>(py) * w + px], composed.pixel(px, py), 4))
            << px << "," << py << std::hex << " shown " << shown[static_cast<size_t>(py) * w + px] << " composed "
            << composed.pixel(px, py);
}

// Alt+letter and Ctrl+digit reach the window as keys only: SDL hands their
// text over as typed, and the system makes no character of them.
TEST(Sdl2OnXvfb, AltAndCtrlWithPrintableKeysTypeNothing) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    Scene scene;
    build_scene(scene);
    ASSERT_TRUE(x.run("xdotool mousemove 40 40 click 1"));
    ASSERT_TRUE(pump_until([&] { return focus_window() == scene.back; }));
    scene.log.clear();
    ASSERT_TRUE(x.run("xdotool key alt+a ctrl+1 alt+5 ctrl+shift+x type b"));
    std::vector<uintptr_t> chars;
    int key_downs = 0;
    pump_until([&] {
        chars.clear();
        key_downs = 0;
        for (const Msg& m : scene.log) {
            if (m.message == WM_CHAR) chars.push_back(m.wparam);
            if (m.message == WM_KEYDOWN && m.wparam >= VK_0) ++key_downs;
        }
        return !chars.empty() && chars.back() == 'b';
    });
    stop_window_system();
    EXPECT_EQ(chars, (std::vector<uintptr_t>{24, 'b'}));  // Ctrl+Shift+X is Ctrl+X's control character
    EXPECT_GE(key_downs, 5);
}

// The start, run on a thread of its own, reads the keyboard's compose table:
// a dead key then a letter give the composed character on the UI thread.
TEST(Sdl2OnXvfb, ADeadKeyComposesOnAStartRunOnAnotherThread) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    ASSERT_TRUE(x.run("setxkbmap -layout us -variant intl"));  // its apostrophe key is a dead acute
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const char* locale = std::getenv("LC_ALL");
    const std::optional<std::string> saved_locale = locale ? std::optional<std::string>(locale) : std::nullopt;
    setenv("LC_ALL", "C.UTF-8", 1);  // the locale whose compose table the start reads
    WindowSystemStart start(make_sdl2_backend());
    const bool started = start.finish();
    if (saved_locale) setenv("LC_ALL", saved_locale->c_str(), 1);
    else unsetenv("LC_ALL");
    ASSERT_TRUE(started);
    Scene scene;
    build_scene(scene);
    ASSERT_TRUE(x.run("xdotool mousemove 40 40 click 1"));
    ASSERT_TRUE(pump_until([&] { return focus_window() == scene.back; }));
    scene.log.clear();
    ASSERT_TRUE(x.run("xdotool key dead_acute e"));
    std::vector<uintptr_t> chars;
    pump_until([&] {
        chars.clear();
        for (const Msg& m : scene.log)
            if (m.message == WM_CHAR) chars.push_back(m.wparam);
        return !chars.empty();
    });
    stop_window_system();
    EXPECT_EQ(chars, (std::vector<uintptr_t>{0xE9}));  // é
}

// The window system on the display, the scene shown and settled.
bool start_settled_scene(Scene& scene) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!start_window_system(make_sdl2_backend())) return false;
    build_scene(scene);
    int rounds = 0;
    pump_until([&] { return ++rounds > 20; });
    return true;
}

// Runs `body` on the scene, shown and settled, in a forked child and gives
// the child's wait status (nothing when it could not be forked): SDL cannot
// be shut down over a broken connection, so the video subsystem would stay
// unusable for later tests. The child ends with `body`'s answer as its code,
// with code 2 when it cannot start, and by alarm when it hangs.
std::optional<int> status_of_scene_in_child(const std::function<int(Scene&)>& body) {
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        alarm(20);
        Scene scene;
        _exit(start_settled_scene(scene) ? body(scene) : 2);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return std::nullopt;
    return status;
}

// The X server going away ends the loops and leaves the process running its
// own exit road. In a child process.
TEST(Sdl2OnXvfb, ALostDisplayEndsTheLoopsAndTellsTheProgram) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    const std::optional<int> status = status_of_scene_in_child([&x](Scene& scene) {
        int told = 0;
        set_display_lost_handler([&] { ++told; });
        set_timer(scene.back, 1, 50);
        scene.react = [&](const Msg& m) {
            if (m.message == WM_TIMER && m.wparam == 1) {
                kill_timer(scene.back, 1);
                x.stop_server();
            }
        };
        const int code = run_message_loop();
        stop_window_system();
        return code == 1 && told == 1 ? 0 : 3;
    });
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status)) << "the program did not end by itself";
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// On the way out the program's windows are closed; should the X server go
// meanwhile, the call that finds it gone ends the process with the code it
// was given, rather than wait for the gone server's answer for good (closing
// a shown window waits for its unmap). In a child process, as above.
TEST(Sdl2OnXvfb, ALostDisplayOnTheWayOutEndsTheProcessInsideTheCallThatFoundIt) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    const std::optional<int> status = status_of_scene_in_child([&x](Scene& scene) {
        end_process_on_display_loss(7);
        x.stop_server();
        destroy_window(scene.front);
        destroy_window(scene.back);
        stop_window_system();
        return 3;
    });
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status)) << "the program did not end by itself: signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 7);
}

// The program hears of a lost X server inside the call that found it, not
// later from the loop: once a request failed Xlib stops emptying its buffer
// and crashes on the first request that no longer fits, so a way out that
// ends the process must run before the call goes on. In a child process.
TEST(Sdl2OnXvfb, TheProgramHearsOfALostDisplayInsideTheCallThatFoundIt) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    const std::optional<int> status = status_of_scene_in_child([&x](Scene&) {
        set_display_lost_handler([] { _exit(5); });
        x.stop_server();
        cursor_pos();  // asks the server
        return 3;
    });
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status)) << "the program did not end by itself: signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 5) << "the handler did not run inside the call";
}

// A write to a connection whose far end has gone, as to an X server that
// ended, fails instead of ending the process while the windows are up, so
// the loop can find the display lost and take the program's way out; the
// signal's handling is as before once the window system stops.
TEST(Sdl2OnXvfb, AWriteToAGoneServerFailsInsteadOfEndingTheProcess) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    const std::optional<int> status = status_of_scene_in_child([](Scene&) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 4;
        close(ends[1]);
        const char byte = 0;
        const bool failed = write(ends[0], &byte, 1) < 0 && errno == EPIPE;
        stop_window_system();
        struct sigaction after {};
        sigaction(SIGPIPE, nullptr, &after);
        return failed && after.sa_handler == SIG_DFL ? 0 : 3;
    });
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status)) << "signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// A request about a window that is gone fails without ending the program
// (Xlib's default handler would exit): it is logged and the program goes on.
// The request comes from a connection of the test's own: the handler serves
// every connection of the process.
TEST(Sdl2OnXvfb, AProtocolErrorAboutAGoneWindowIsLoggedNotFatal) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    int log_pipe[2];
    ASSERT_EQ(pipe(log_pipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);
        dup2(log_pipe[1], 2);
        close(log_pipe[0]);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (!start_window_system(make_sdl2_backend())) _exit(2);
        Scene scene;
        build_scene(scene);
        Display* other = XOpenDisplay(nullptr);
        const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
        XDestroyWindow(other, gone);
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = gone;
        message.xclient.format = 32;
        XSendEvent(other, gone, False, NoEventMask, &message);
        XSync(other, False);
        XCloseDisplay(other);
        int rounds = 0;
        pump_until([&] { return ++rounds > 5; });  // still serving its windows
        const bool alive = is_window(scene.front);
        stop_window_system();
        _exit(alive ? 0 : 4);
    }
    close(log_pipe[1]);
    std::string log;
    char chunk[512];
    for (ssize_t n; (n = read(log_pipe[0], chunk, sizeof chunk)) > 0;) log.append(chunk, static_cast<size_t>(n));
    close(log_pipe[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_NE(log.find("X error ignored: BadWindow"), std::string::npos) << log;
    EXPECT_NE(log.find("request 25.0"), std::string::npos) << log;  // X_SendEvent
}

// Without a session bus SDL's bus connection, made ahead of the start, runs
// with the bus address disabled (libdbus would launch a bus daemon of its
// own) and leaves the environment as it found it, for the tray to look
// again; the start that follows shows windows. In a child: the connection is
// made once per process.
TEST(Sdl2OnXvfb, ThePreparedBusConnectionLeavesTheEnvironmentAsItWas) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("XDG_RUNTIME_DIR");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("XCOMPOSECACHE", "", 1);  // no cache folder made in the user's home
        prepare_sdl2_backend();
        if (std::getenv("DBUS_SESSION_BUS_ADDRESS") || std::getenv("XDG_RUNTIME_DIR")) _exit(3);
        Scene scene;
        _exit(start_settled_scene(scene) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Every send wakes the waiting UI thread, however the wake-ups interleave.
TEST(Sdl2OnXvfb, ManySendsFromAWorkerAllComeThrough) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    Scene scene;
    build_scene(scene);
    int handled = 0;  // counted on the UI thread, where the loop checks it
    scene.react = [&](const Msg& m) {
        if (m.message == WM_USER) ++handled;
    };
    std::thread worker([&] {
        for (int i = 0; i < 3000; ++i) send_message(scene.back, WM_USER, 0, 0);
    });
    EXPECT_TRUE(run_until([&] { return handled == 3000; }));
    worker.join();
    stop_window_system();
}

// Whether a thread of this process sits blocked waiting on descriptors
// (poll() or epoll_wait() and their kin).
bool blocked_in_poll(pid_t thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    return static_cast<bool>(in >> number) && (number == SYS_poll || number == SYS_ppoll || number == SYS_epoll_wait ||
                                               number == SYS_epoll_pwait || number == SYS_epoll_pwait2);
}

// Another thread's wake-up reaches the waiting loop without the X server:
// it is stopped meanwhile. Sent through the server, a wake-up addressed a
// window of the program, which the program may be closing by the time the
// server delivers it (an X error about a gone window, seen after message
// boxes were closed with Esc), and went over a connection whose loss Xlib
// ends the process for.
TEST(Sdl2OnXvfb, AWakeUpFromAnotherThreadNeedsNothingFromTheXServer) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    Scene scene;
    ASSERT_TRUE(start_settled_scene(scene));
    std::atomic<bool> handled{false};
    scene.react = [&](const Msg& m) {
        if (m.message == WM_USER) handled = true;
    };

    const pid_t server = x.server_pid();
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(waitpid(server, &status, WUNTRACED), server);
    const pid_t ui_thread = gettid();
    std::atomic<bool> posted{false}, handled_while_stopped{false};
    std::thread worker([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto before_deadline = [&] { return std::chrono::steady_clock::now() < deadline; };
        while (!blocked_in_poll(ui_thread) && before_deadline())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        posted = post_message(scene.back, WM_USER, 0, 0);
        while (!handled && before_deadline()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        handled_while_stopped = handled.load();
        kill(server, SIGCONT);  // whatever happened: the loop below ends either way
    });
    const bool done = run_until([&] { return handled.load(); });
    worker.join();
    stop_window_system();
    EXPECT_TRUE(posted);
    EXPECT_TRUE(done);
    EXPECT_TRUE(handled_while_stopped) << "the wake-up waited for the X server";
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A present of a small changed area reaches the screen, and what it did not
// send stays as the earlier present left it: through the memory the server
// shares, or through the connection when it shares none.
void changed_areas_show_and_the_rest_stays(XvfbSession& x) {
    Scene scene;
    int w = 0, h = 0;
    std::vector<uint32_t> shown;
    auto at = [&](int px, int py) { return shown[static_cast<size_t>(py) * w + px]; };
    ASSERT_TRUE(scene_shown_without_compositor(x, scene, shown, w, h)) << "the layered window never appeared";

    // Two areas change: one is sent, one is drawn but not sent.
    Surface blue(120, 100);
    for (int y = 0; y < 100; ++y)
        for (int px = 0; px < 120; ++px) blue.set_pixel(px, y, px < 60 ? 0xFF0000FFu : 0x80000080u);
    for (int y = 10; y < 20; ++y)
        for (int px = 10; px < 30; ++px) blue.set_pixel(px, y, 0xFF00FF00u);
    blue.set_pixel(40, 50, 0xFFFFFFFFu);
    present_layered(scene.front, blue, {100, 60, 120, 100}, 200);  // another picture: all of it goes
    for (int y = 70; y < 80; ++y)
        for (int px = 30; px < 50; ++px) blue.set_pixel(px, y, 0xFFFF0000u);
    blue.set_pixel(40, 40, 0xFFFFFFFFu);
    present_layered(scene.front, blue, {100, 60, 120, 100}, 200, {PixelRect{30, 70, 20, 10}});
    const bool updated = pump_until([&] {
        shown = x.screen(w, h);
        return at(100 + 35, 60 + 75) == 0xFFFF0000u;
    });
    // The screen's file is read while the server draws into it: only a look
    // taken after the last present showed sees the earlier one whole.
    shown = x.screen(w, h);
    stop_window_system();
    ASSERT_TRUE(updated) << "the changed area never showed";
    EXPECT_EQ(at(100 + 15, 60 + 15), 0xFF00FF00u);
    EXPECT_EQ(at(100 + 40, 60 + 50), 0xFFFFFFFFu);
    EXPECT_EQ(at(100 + 40, 60 + 40), 0xFF0000FFu) << "an area not sent stays as it was";
}

TEST(Sdl2OnXvfb, APresentOfChangedAreasShowsThemAndKeepsTheRest) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    changed_areas_show_and_the_rest_stays(x);
}

TEST(Sdl2OnXvfb, WithoutSharedMemoryAPresentOfChangedAreasShowsThemAndKeepsTheRest) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    x.withhold_shared_memory();
    changed_areas_show_and_the_rest_stays(x);
}

// Runs the UI loop while a watcher looks at the screen from outside it,
// ending the loop once `shows` holds for what the screen shows (width and
// height given) or after 30 s; whether it held.
bool loop_until_screen(XvfbSession& x, const std::function<bool(const std::vector<uint32_t>&, int, int)>& shows) {
    std::atomic<bool> shown = false;
    std::thread watcher([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!shown && std::chrono::steady_clock::now() < deadline) {
            int w = 0, h = 0;
            const std::vector<uint32_t> screen = x.screen(w, h);
            shown = shows(screen, w, h);
            if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        post_to_ui([] { post_quit(0); });
    });
    run_message_loop();
    watcher.join();
    return shown;
}

// One turn presents more than the shared memory holds: bands of their own
// colour, the later ones in the memory's place of earlier ones. The server
// must have read each band before the next takes its place, or the
// screen shows a later band's colour where an earlier one belongs.
TEST(Sdl2OnXvfb, PresentsBeyondTheSharedMemoryEachShowTheirOwnPixels) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    constexpr int band_w = 100, band_h = 400;  // 160 KB a band
    constexpr int bands = static_cast<int>(kSharedPictureBytes / (band_w * band_h * 4)) + 3;  // the last ones start it over
    ASSERT_TRUE(x.start(bands * band_w, band_h, false));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    WindowClass scene_class;
    scene_class.name = "scene";
    register_class(scene_class);
    Scene scene;
    const WindowId window = open_window(scene, {0, 0, bands * band_w, band_h}, false, false);
    show_window(window, SW_SHOW);
    auto colour = [](int band) { return 0xFF000000u | static_cast<uint32_t>(12 * band + 20) << 16 | 0x80u; };
    Surface picture(bands * band_w, band_h);
    for (int y = 0; y < band_h; ++y)
        for (int px = 0; px < bands * band_w; ++px) picture.set_pixel(px, y, colour(px / band_w));
    post_to_ui([&] {
        for (int band = 0; band < bands; ++band) present_area(window, picture, {band * band_w, 0, band_w, band_h});
    });
    const bool all_shown = loop_until_screen(x, [&](const std::vector<uint32_t>& screen, int w, int h) {
        bool every_band = w == bands * band_w && h == band_h;
        for (int band = 0; every_band && band < bands; ++band)
            for (int y : {0, band_h / 2, band_h - 1})
                every_band = every_band && screen[static_cast<size_t>(y) * w + band * band_w + band_w / 2] == colour(band);
        return every_band;
    });
    stop_window_system();
    EXPECT_TRUE(all_shown) << "a band never showed its own colour";
}

// An opaque window of `rect` on the real backend, shown, for tests that
// present into it themselves.
WindowId open_plain_window(Scene& scene, PixelRect rect) {
    WindowClass scene_class;
    scene_class.name = "scene";
    register_class(scene_class);
    const WindowId window = open_window(scene, rect, false, false);
    show_window(window, SW_SHOW);
    return window;
}

// Hundreds of presents, each in a turn of its own, go round the shared memory
// several times: every tile of the window ends up showing the picture of the
// last present that covered it.
TEST(Sdl2OnXvfb, ManyPresentsRoundTheSharedMemoryEachLeaveTheirOwnPixels) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    ASSERT_TRUE(x.run("xdotool mousemove 318 238"));  // the pointer sprite off the window
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    constexpr int tile = 40, columns = 7, rows = 5, tiles = columns * rows;
    constexpr int presents = static_cast<int>(3 * kSharedPictureBytes / (tile * tile * 4)) + tiles;
    Scene scene;
    const WindowId window = open_plain_window(scene, {0, 0, columns * tile, rows * tile});
    auto colour = [](int present) { return 0xFF000000u | ((static_cast<uint32_t>(present) * 2654435761u) >> 8); };
    auto tile_rect = [](int present) {
        return PixelRect{present % tiles % columns * tile, present % tiles / columns * tile, tile, tile};
    };
    Surface picture(columns * tile, rows * tile);
    std::atomic<int> presented = 0;
    std::thread presenter([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < presents && std::chrono::steady_clock::now() < deadline; ++i) {
            post_to_ui([&, i] {
                const PixelRect r = tile_rect(i);
                for (int y = r.y; y < r.y + r.h; ++y)
                    for (int px = r.x; px < r.x + r.w; ++px) picture.set_pixel(px, y, colour(i));
                present_area(window, picture, r);
                presented = i + 1;
            });
            while (presented <= i && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        }
    });
    const bool all_shown = loop_until_screen(x, [&](const std::vector<uint32_t>& screen, int w, int) {
        if (presented < presents || w != kScreenW) return false;
        for (int i = presents - tiles; i < presents; ++i) {
            const PixelRect r = tile_rect(i);
            for (const auto& [px, py] : {std::pair{r.x, r.y}, {r.x + r.w - 1, r.y + r.h - 1}, {r.x + r.w / 2, r.y + r.h / 2}})
                if (screen[static_cast<size_t>(py) * w + px] != colour(i)) return false;
        }
        return true;
    });
    presenter.join();
    stop_window_system();
    EXPECT_EQ(presented, presents);
    EXPECT_TRUE(all_shown) << "a tile never showed the picture of its last present";
}

// A click that comes while the loop is busy presenting reaches the program
// though nothing else comes after it: the turn's write may already have read
// it from the connection, which then shows nothing more to wait for.
TEST(Sdl2OnXvfb, InputThatComesWhileTheLoopPresentsIsDeliveredWithoutMoreInput) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    ASSERT_TRUE(x.start(kScreenW, kScreenH, false));
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(start_window_system(make_sdl2_backend()));
    Scene scene;
    const WindowId window = open_plain_window(scene, {0, 0, 200, 150});
    std::atomic<int> clicks = 0;
    scene.react = [&](const Msg& m) {
        if (m.message == WM_LBUTTONUP) ++clicks;
    };
    Surface picture(200, 150);
    std::atomic<bool> clicking_done = false;
    // Turns that present and keep the UI thread busy most of the time, so
    // that most clicks come while one runs. Each present is one pixel: the
    // round trip made before the shared memory starts over would take in
    // what came meanwhile, and that takes millions of them.
    std::atomic<uint32_t> turns_done = 0;
    std::thread presenter([&] {
        for (uint32_t turn = 0; !clicking_done; ++turn) {
            post_to_ui([&, turn] {
                picture.clear(0xFF000000u | turn);
                present_area(window, picture, {0, 0, 1, 1});
                const auto busy_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
                while (std::chrono::steady_clock::now() < busy_until) {
                }
                turns_done = turn + 1;
            });
            while (turns_done <= turn && !clicking_done) std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    constexpr int kClicks = 20;
    std::atomic<bool> all_arrived = false;
    std::thread clicker([&] {
        bool arrived = x.run("xdotool mousemove 100 75");
        for (int i = 0; i < kClicks && arrived; ++i) {
            arrived = x.run("xdotool click 1");
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (arrived && clicks <= i && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            arrived = arrived && clicks > i;
        }
        all_arrived = arrived;
        clicking_done = true;
        post_to_ui([] {});  // the loop looks at clicking_done after a message
    });
    run_until([&] { return clicking_done.load(); });
    clicker.join();
    presenter.join();
    stop_window_system();
    EXPECT_TRUE(all_arrived) << clicks << " of " << kClicks << " clicks arrived";
}

// Presents made while a loop runs are held back until the loop has nothing
// left to handle: then they show, though nothing else sends anything to the
// X server and the loop goes on waiting.
TEST(Sdl2OnXvfb, WhatALoopsTurnPresentsShowsWhenTheLoopWaits) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    Scene scene;
    int w = 0, h = 0;
    std::vector<uint32_t> shown;
    ASSERT_TRUE(scene_shown_without_compositor(x, scene, shown, w, h)) << "the scene never appeared";
    Surface red(160, 120);
    red.clear(0xFFFF0000u);
    for (int y = 0; y < 20; ++y)
        for (int px = 0; px < 20; ++px) red.set_pixel(px, y, 0xFF00FF00u);
    // Two presents in one turn, and a watcher that looks at the screen
    // from outside the loop, ending it once both show.
    post_to_ui([&] {
        present_area(scene.back, red, {0, 0, 10, 20});
        present_area(scene.back, red, {10, 0, 10, 20});
    });
    const bool both_shown = loop_until_screen(x, [](const std::vector<uint32_t>& screen, int w, int) {
        return w == kScreenW && screen[25 * w + 25] == 0xFF00FF00u && screen[25 * w + 35] == 0xFF00FF00u;
    });
    stop_window_system();
    EXPECT_TRUE(both_shown) << "what the turn presented never reached the screen";
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A layered window uncovered (an exposure) and clicked before it paints
// again, the click's handler showing it once more: it stays mapped. The
// exposure asks for a whole present, which is no reason to hide the window.
TEST(Sdl2OnXvfb, ShowingAnExposedLayeredWindowBeforeItsRepaintKeepsItMapped) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    XvfbSession x;
    Scene scene;
    int w = 0, h = 0;
    std::vector<uint32_t> shown;
    ASSERT_TRUE(scene_shown_without_compositor(x, scene, shown, w, h)) << "the layered window never appeared";
    // Its paint says only a corner changed: the exposure makes it send all.
    Surface picture(120, 100);
    picture.clear(0xFF0000FFu);
    scene.paint[scene.front] = [&] {
        present_layered(scene.front, picture, window_rect(scene.front), 255, {{0, 0, 1, 1}});
    };
    scene.paint[scene.front]();
    int clicks = 0;
    scene.react = [&](const Msg& m) {
        if (m.window != scene.front || m.message != WM_LBUTTONUP) return;
        ++clicks;
        show_window(scene.front, SW_SHOW);
    };
    // A connection of the test's own counts the window's unmaps and sends it
    // the exposure: the server keeps a picture of a window with alpha while
    // the Composite extension is there, and uncovering it exposes nothing.
    Display* watcher = XOpenDisplay(x.display().c_str());
    ASSERT_NE(watcher, nullptr);
    const Window front = static_cast<Window>(native_window_id(scene.front));
    XSelectInput(watcher, front, StructureNotifyMask);
    ASSERT_TRUE(x.run("xdotool mousemove 130 90"));
    constexpr int kRounds = 3;
    int unmaps = 0;
    for (int round = 0; round < kRounds; ++round) {
        const size_t logged = scene.log.size();
        const PixelRect marked{10 + 30 * round, 60, 20, 20};
        for (int y = marked.y; y < marked.y + marked.h; ++y)
            for (int px = marked.x; px < marked.x + marked.w; ++px) picture.set_pixel(px, y, 0xFF00FF00u);
        // The exposure and the click reach the program together.
        XEvent exposure{};
        exposure.xexpose.type = Expose;
        exposure.xexpose.window = front;
        exposure.xexpose.width = 120;
        exposure.xexpose.height = 100;
        XSendEvent(watcher, front, False, ExposureMask, &exposure);
        XSync(watcher, False);
        ASSERT_TRUE(x.run("xdotool click 1"));
        EXPECT_TRUE(pump_until([&] { return clicks > round; })) << "round " << round;
        EXPECT_TRUE(pump_until([&] {
            for (size_t i = logged; i < scene.log.size(); ++i)
                if (scene.log[i].window == scene.front && scene.log[i].message == WM_PAINT) return true;
            return false;
        })) << "round " << round << ": the exposure asked for no paint";
        EXPECT_TRUE(pump_until([&] {
            shown = x.screen(w, h);
            const size_t inside_marked = static_cast<size_t>(60 + marked.y + 10) * w + 100 + marked.x + 10;
            return w == kScreenW && shown[inside_marked] == 0xFF00FF00u;
        })) << "round " << round << ": the present after the exposure left out what its paint called unchanged";
        XSync(watcher, False);
        while (XPending(watcher)) {
            XEvent e;
            XNextEvent(watcher, &e);
            if (e.type == UnmapNotify && e.xunmap.window == front) ++unmaps;
        }
    }
    XCloseDisplay(watcher);
    stop_window_system();
    EXPECT_EQ(unmaps, 0) << "the window was unmapped between an exposure and its repaint";
}

}  // namespace
}  // namespace platform
