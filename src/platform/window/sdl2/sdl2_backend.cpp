#include "platform/window/sdl2/sdl2_backend.h"

#include <climits>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlibint.h>  // a connection's output buffer, and writing it out alone
#undef min
#undef max
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <xcb/shm.h>

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/memory_pages.h"
#include "platform/window/input_rules.h"
#include "platform/window/sdl2/compose_cache.h"
#include "platform/window/sdl2/connection_rules.h"

namespace platform {

namespace {

struct NativeWindow {
    SDL_Window* window = nullptr;
    bool layered = false;
    bool popup = false;
    bool shown = false;
    // For presenting on SDL's connection, made at the first present.
    Window xwindow = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    // How a put describes an area of the shared memory to the server: all
    // but the area's size and place is the window's, set with the drawing
    // state. The put only reads it, so presenting allocates nothing.
    std::optional<XImage> shared_image{};
};

// Pictures for the X server in memory it shares with us (MIT-SHM): it reads
// them there instead of through the connection, where they cost a copy into
// the kernel and one out of it each. The areas of successive presents lie
// one after another; before the ring starts over, the server must have read
// every area it holds: known from what it answered since, or else asked with
// a round trip. The ring holds a few seconds of a playing window's presents,
// so that round trip is rare.
struct SharedPixels {
    static constexpr size_t capacity_bytes = kSharedPictureBytes;
    bool tried = false;
    bool attached = false;
    bool passed_file = false;  // the memory is a memfd's mapping, else a SysV segment
    XShmSegmentInfo segment{};
    size_t used_bytes = 0;
    size_t backed_bytes = 0;
    uint64_t newest_put = 0;  // the request number of the last picture put
};

// How much xcb has read from one connection, against how much it had read
// when Xlib last took in all of it. A write reads whatever has come
// meanwhile, into xcb's queue, where neither Xlib's count nor the socket
// shows it until Xlib looks.
struct ReadCount {
    xcb_connection_t* connection = nullptr;
    uint64_t taken_in = 0;

    bool grown() const { return connection && xcb_total_read(connection) != taken_in; }
    void note_taken_in() {
        if (connection) taken_in = xcb_total_read(connection);
    }
};

// Everything the backend keeps, in one place. What every wait and poll
// reads comes first, together: a wake after a sleep finds it in few lines.
struct Sdl2State {
    // Other threads wake the wait through this, never through SDL: its
    // wake-up is a message sent over the X server to a window of ours, which
    // may be on its way out by the time the server delivers it, and which
    // goes over a connection of SDL's whose loss Xlib ends the process for.
    int wake_fd = -1;
    // What the wait sleeps on: wake_fd and the connections, kept registered
    // (an epoll set), so that a wake costs the kernel less than a poll() that
    // sets up and takes down its watch of each descriptor every time.
    int wait_set = -1;
    Display* display = nullptr;  // our own connection, for queries only
    Display* sdl_display = nullptr;  // SDL's own connection, once a window shows it
    // SDL settles some input (focus changes) a while after the X event that
    // started it, in a later pump: until then every poll pumps.
    int64_t pump_until_ms = 0;
    // What the connections were last found to hold, by a wait or a poll's
    // asking. Readable, it is taken by the poll that pumps. Quiet, it holds
    // for the rest of the loop's turn (see quiet_finding_holds), whose polls
    // then ask the connections nothing.
    std::optional<ConnectionsFinding> waited;
    ReadCount sdl_reads;  // of sdl_display
    ReadCount own_reads;  // of display
    // Set from inside Xlib when a connection to the X server breaks. From
    // then on no SDL video call is made: some wait for replies forever.
    bool display_lost = false;
    // While the mouse is captured (drag loops) the pointer is also followed
    // by query: SDL drops a motion whose window-relative position repeats,
    // which happens whenever the window has moved by as much as the pointer.
    bool mouse_captured = false;

    bool started = false;
    std::map<WindowId, NativeWindow> windows;
    std::map<uint32_t, WindowId> by_sdl_id;
    std::map<CursorId, SDL_Cursor*> cursors;
    unsigned long argb_visual = 0;
    WindowId grab_window = 0;
    bool grab_active = false;
    int64_t compositor_checked_ms = -1;
    bool compositor = false;
    ScreenPoint last_pointer{INT_MIN, INT_MIN};
    uint32_t last_pointer_window = 0;
    bool display_lost_reported = false;
    std::optional<int> exit_code_on_display_loss;
    std::function<void()> react_to_display_loss;
    SharedPixels shared;  // on SDL's connection
};

// How long after X input SDL may still have something to settle in a pump.
constexpr int64_t settle_ms = 300;

// Where libdbus would find a session bus without launching one.
bool session_bus_reachable() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}


// SDL's start of `subsystems` (none: only its session-bus connection). SDL
// connects to the session bus for input methods; without a reachable one
// libdbus would launch a bus daemon of its own (slow, and it outlives us), so
// the bus is disabled for the call. The tray looks again later.
bool start_sdl(Uint32 subsystems) {
    const bool no_bus = !session_bus_reachable();
    if (no_bus) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    const bool started = SDL_InitSubSystem(subsystems) == 0;
    if (no_bus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    return started;
}

// A request about a window that is already gone (another program's, or one
// of ours as it closes) fails harmlessly: logged, where Xlib's default
// handler would end the process from inside the call that failed.
int log_x_error(Display* display, XErrorEvent* error) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "player: X error ignored: %s (request %d.%d, resource 0x%lx)\n", text,
                 error->request_code, error->minor_code, error->resourceid);
    return 0;
}

// The exit handler of each connection of ours and of SDL's that is used
// (Xlib's own ends the process), called inside whichever call found the
// connection broken, on the UI thread: the wait checks the flag. On the way
// out the process ends here: SDL may be about to wait for an answer from the
// gone server, and Xlib would spin in that wait for good.
void note_display_lost(Display*, void* state) {
    auto* s = static_cast<Sdl2State*>(state);
    if (s->exit_code_on_display_loss) _exit(*s->exit_code_on_display_loss);
    s->display_lost = true;
    // Xlib goes on with the call that failed once this returns, and a
    // request that no longer fits its buffer crashes it.
    if (s->react_to_display_loss) s->react_to_display_loss();
}

// Xlib's default handler prints a lost server as fatal; it is reported as an
// event instead, and the program ends its own way. Xlib takes a connection's
// exit handler before calling this one, so setting it here would be too late
// for the call that failed: it is set on each connection in advance.
int quiet_io_error(Display*) { return 0; }

uint32_t modifiers_of(uint16_t mod) {
    uint32_t m = 0;
    if (mod & KMOD_SHIFT) m |= MOD_SHIFT;
    if (mod & KMOD_CTRL) m |= MOD_CONTROL;
    if (mod & KMOD_ALT) m |= MOD_ALT;
    return m;
}

SDL_SystemCursor sdl_cursor_of(SystemCursor kind) {
    switch (kind) {
        case SystemCursor::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case SystemCursor::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
        case SystemCursor::No: return SDL_SYSTEM_CURSOR_NO;
        case SystemCursor::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
        case SystemCursor::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
        case SystemCursor::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case SystemCursor::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
        case SystemCursor::Wait: return SDL_SYSTEM_CURSOR_WAIT;
        case SystemCursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
        case SystemCursor::AppStarting: return SDL_SYSTEM_CURSOR_WAITARROW;
        case SystemCursor::Arrow:
        case SystemCursor::Help: return SDL_SYSTEM_CURSOR_ARROW;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

class Sdl2Backend final : public WindowBackend {
public:
    explicit Sdl2Backend(SharedMemoryOffer offer) : offer_(offer) {}
    ~Sdl2Backend() override { stop(); }

    bool start() override {
        // The start may run on a thread that ends with it, and SDL frees a
        // thread's own data (its error text) only for threads it made itself.
        struct FreeThreadData {
            ~FreeThreadData() { SDL_TLSCleanup(); }
        } free_thread_data;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM keep ending the program
        // Without an X display SDL would settle for an off-screen driver and
        // run with no window at all: X11 or nothing, unless asked otherwise.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        state_.wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        state_.wait_set = epoll_create1(EPOLL_CLOEXEC);
        if (state_.wake_fd < 0 || state_.wait_set < 0 || !watch_in_wait(state_.wake_fd)) {
            close_wake_up();
            return false;
        }
        previous_io_error_handler_ = XSetIOErrorHandler(quiet_io_error);
        // A write to a server that has gone would raise SIGPIPE and end the
        // process before the loop finds the display lost; the failed write
        // tells it instead.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previous_broken_pipe_action_);
        if (!start_sdl(SDL_INIT_VIDEO)) {
            XSetIOErrorHandler(previous_io_error_handler_);
            sigaction(SIGPIPE, &previous_broken_pipe_action_, nullptr);
            close_wake_up();
            return false;
        }
        previous_error_handler_ = XSetErrorHandler(log_x_error);  // after SDL's start, which sets one of its own
        XSetIOErrorHandler(quiet_io_error);
        state_.started = true;
        if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
            state_.display = XOpenDisplay(nullptr);
            if (state_.display) {
                XSetIOErrorExitHandler(state_.display, note_display_lost, &state_);
                watch_in_wait(ConnectionNumber(state_.display));
                state_.own_reads.connection = XGetXCBConnection(state_.display);
            }
            XVisualInfo info;
            if (state_.display &&
                XMatchVisualInfo(state_.display, DefaultScreen(state_.display), 32, TrueColor, &info))
                state_.argb_visual = info.visualid;
        }
        SDL_StartTextInput();
        return true;
    }

    void stop() override {
        if (!state_.started) return;
        state_.started = false;
        close_wake_up();
        // Nothing can be closed over a broken connection; the process ends soon.
        if (!state_.display_lost) close_connections();
        sigaction(SIGPIPE, &previous_broken_pipe_action_, nullptr);
    }

    int64_t now_ms() override { return monotonic_ms(); }

    // The meter, the spectrum, the seek bar's animation and the progress
    // tick run every 30, 100, 50 and 200 ms: on a 10 ms grid, a tick up to
    // 10 ms early lets all of them share the meter's wakes.
    int64_t timer_slack_ms() override { return 10; }

    // On both X connections and the wake-up descriptor, never in SDL's own
    // wait, whose wake-up goes through the X server (see Sdl2State::wake_fd).
    // SDL is not pumped here: its pump reads each connection several times
    // over, and poll() pumps when something came in.
    void wait(int64_t deadline_ms) override {
        state_.waited.reset();
        if (state_.display_lost) return;
        const int64_t now = now_ms();
        int64_t timeout = deadline_ms < 0 ? -1 : std::max<int64_t>(deadline_ms - now, 0);
        auto cap = [&timeout](int64_t most) { timeout = timeout < 0 ? most : std::min(timeout, most); };
        // Captured motion is also polled; and a driver other than X11 (or
        // X11 before its first window) has no connection to watch here.
        if (state_.mouse_captured || !state_.sdl_display) cap(10);
        if (now < state_.pump_until_ms) cap(state_.pump_until_ms - now);
        // Events already taken in (with a reply, say) would not stir the sockets.
        flush();
        if (timeout == 0 || input_taken_in() || read_since_taken_in()) return;
        const bool readable = wait_for_input(static_cast<int>(std::min<int64_t>(timeout, INT_MAX)));
        state_.waited = ConnectionsFinding{readable, now_ms()};
    }

    // What SDL and the presents asked for meanwhile goes out, only written:
    // XFlush would then also look for input, two reads that mostly find
    // nothing. What the write itself reads on the way, read_since_taken_in()
    // finds.
    void flush() override {
        if (state_.display_lost) return;
        for (Display* display : {state_.sdl_display, state_.display}) {
            if (!display || display->bufptr == display->buffer) continue;
            LockDisplay(display);
            _XSend(display, nullptr, 0);
            UnlockDisplay(display);
        }
    }

    void wake() override {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(state_.wake_fd, &one, sizeof one);
    }

    void poll(std::vector<InputEvent>& out) override {
        if (!state_.display_lost && !state_.mouse_captured && !input_may_wait()) return;
        SDL_Event e;
        while (!state_.display_lost && SDL_PollEvent(&e)) {
            if (state_.mouse_captured && e.type == SDL_MOUSEBUTTONUP) catch_up_pointer(out);
            translate(e, out);
        }
        if (state_.mouse_captured && !state_.display_lost) catch_up_pointer(out);
        while (state_.display && !state_.display_lost && XPending(state_.display)) {
            XEvent xe;
            XNextEvent(state_.display, &xe);
            if (state_.grab_active) translate_grabbed(xe, out);
        }
        // Each pump above ended with Xlib taking in all xcb had read.
        if (!state_.display_lost) {
            state_.sdl_reads.note_taken_in();
            state_.own_reads.note_taken_in();
        }
        if (state_.display_lost && !state_.display_lost_reported) {
            state_.display_lost_reported = true;
            InputEvent lost;
            lost.kind = InputKind::DisplayLost;
            out.push_back(lost);
        }
    }

    bool create_window(WindowId id, const NativeWindowSpec& window_spec) override {
        if (state_.display_lost) return false;
        Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
        if (window_spec.popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
        if (window_spec.skip_taskbar) flags |= SDL_WINDOW_SKIP_TASKBAR;
        if (window_spec.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        // Every window gets the depth-32 visual: one made layered after its
        // creation can only blend if it has it, and the visual is fixed then.
        char visual[32] = "";
        if (state_.argb_visual) std::snprintf(visual, sizeof visual, "0x%lx", state_.argb_visual);
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, visual);
        SDL_Window* window = SDL_CreateWindow(window_spec.title_utf8.c_str(), window_spec.rect.x, window_spec.rect.y,
                                              std::max(window_spec.rect.w, 1), std::max(window_spec.rect.h, 1), flags);
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, "");
        if (!window) return false;
        watch_sdl_display(window);
        if (window_spec.icon) {
            if (SDL_Surface* icon = straight_surface(*window_spec.icon)) {
                SDL_SetWindowIcon(window, icon);
                SDL_FreeSurface(icon);
            }
        }
        state_.windows[id] = NativeWindow{window, window_spec.layered, window_spec.popup, false};
        state_.by_sdl_id[SDL_GetWindowID(window)] = id;
        return true;
    }

    void destroy_window(WindowId id) override {
        auto it = state_.windows.find(id);
        if (it == state_.windows.end() || state_.display_lost) return;
        if (state_.grab_window == id) grab_pointer(0);
        state_.by_sdl_id.erase(SDL_GetWindowID(it->second.window));
        if (it->second.gc) XFreeGC(state_.sdl_display, it->second.gc);
        SDL_DestroyWindow(it->second.window);
        state_.windows.erase(it);
    }

    void set_bounds(WindowId id, const PixelRect& rect) override {
        NativeWindow* w = find(id);
        if (!w) return;
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(w->window, &x, &y);
        SDL_GetWindowSize(w->window, &width, &height);
        if (x != rect.x || y != rect.y) SDL_SetWindowPosition(w->window, rect.x, rect.y);
        if (width != rect.w || height != rect.h) SDL_SetWindowSize(w->window, std::max(rect.w, 1), std::max(rect.h, 1));
    }

    void set_shown(WindowId id, bool shown) override {
        NativeWindow* w = find(id);
        if (!w) return;
        w->shown = shown;
        if (shown) {
            SDL_ShowWindow(w->window);
            if (state_.grab_window == id && !state_.grab_active) grab_pointer(id);
        } else {
            SDL_HideWindow(w->window);
        }
    }

    // Through the window manager, which unmaps the window and keeps it as an icon.
    void set_minimized(WindowId id, bool minimized) override {
        NativeWindow* w = find(id);
        if (!w) return;
        if (minimized) {
            SDL_MinimizeWindow(w->window);
            return;
        }
        // Mapping an iconified window again is what brings it back.
        if (w->shown && !(SDL_GetWindowFlags(w->window) & SDL_WINDOW_SHOWN)) SDL_ShowWindow(w->window);
        SDL_RestoreWindow(w->window);
    }

    void end_process_on_display_loss(int exit_code) override { state_.exit_code_on_display_loss = exit_code; }
    void react_to_display_loss(std::function<void()> reaction) override {
        state_.react_to_display_loss = std::move(reaction);
    }

    uint64_t native_id(WindowId id) override {
        NativeWindow* w = find(id);
        return w ? x11_window(w->window) : 0;
    }

    void set_title(WindowId id, const std::string& utf8) override {
        if (NativeWindow* w = find(id)) SDL_SetWindowTitle(w->window, utf8.c_str());
    }

    void set_topmost(WindowId id, bool topmost) override {
        if (NativeWindow* w = find(id)) SDL_SetWindowAlwaysOnTop(w->window, topmost ? SDL_TRUE : SDL_FALSE);
    }

    void set_minimum_size(WindowId id, int w, int h) override {
        if (NativeWindow* window = find(id)) SDL_SetWindowMinimumSize(window->window, std::max(w, 1), std::max(h, 1));
    }

    void raise(WindowId id) override {
        if (NativeWindow* w = find(id)) SDL_RaiseWindow(w->window);
    }

    // The pictures go to the X server from the program's own buffer: a copy
    // in a window surface of SDL's would double the largest buffers there
    // are. Only what must change on the way (opaque alpha, a fade, what
    // the picture does not cover) passes through a buffer of the area's size.
    void present(WindowId id, const Surface& picture, const std::vector<PixelRect>& areas, uint8_t alpha,
                 bool layered) override {
        NativeWindow* w = find(id);
        if (!w || !prepare_drawing(*w)) return;
        int window_w = 0, window_h = 0;
        SDL_GetWindowSize(w->window, &window_w, &window_h);
        // Only a compositor blends: without one the picture goes as it is.
        const bool scale = layered && alpha != 255 && compositor_running();
        for (const PixelRect& area : areas) {
            const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
            int x1 = std::min(area.x + area.w, window_w), y1 = std::min(area.y + area.h, window_h);
            if (x1 <= x0 || y1 <= y0) continue;
            if (!layered) {
                x1 = std::min(x1, picture.width());
                y1 = std::min(y1, picture.height());
                if (x1 <= x0 || y1 <= y0) continue;
            }
            if (layered && !scale && x1 <= picture.width() && y1 <= picture.height()) {
                put_pixels(*w, const_cast<uint32_t*>(picture.data()), picture.width(), picture.height(), x0, y0, x0, y0,
                           x1 - x0, y1 - y0);
                continue;
            }
            const int width = x1 - x0, height = y1 - y0;
            std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0u);
            for (int y = y0; y < std::min(y1, picture.height()); ++y) {
                uint32_t* dst = pixels.data() + static_cast<size_t>(y - y0) * width - x0;
                const uint32_t* src = picture.row(y);
                const int covered_x1 = std::clamp(picture.width(), x0, x1);
                for (int x = x0; x < covered_x1; ++x)
                    dst[x] = scale ? scale_pixel(src[x], alpha) : layered ? src[x] : src[x] | 0xFF000000u;
            }
            // What the picture does not cover shows nothing (left clear above).
            put_pixels(*w, pixels.data(), width, height, 0, 0, x0, y0, width, height);
        }
        // Not flushed here: the loop flushes before it waits, so what a turn
        // presents (the meter, the spectrum, the seek bar) goes out together.
    }

    // The window's drawing state on SDL's connection, made at the first
    // present; false when there is none.
    bool prepare_drawing(NativeWindow& w) {
        if (w.gc || !state_.sdl_display || state_.display_lost) return w.gc != nullptr && !state_.display_lost;
        w.xwindow = x11_window(w.window);
        XWindowAttributes attributes{};
        if (!w.xwindow || !XGetWindowAttributes(state_.sdl_display, w.xwindow, &attributes)) return false;
        w.visual = attributes.visual;
        w.depth = attributes.depth;
        w.shared_image = describe_shared_areas(w);
        w.gc = XCreateGC(state_.sdl_display, w.xwindow, 0, nullptr);
        return w.gc != nullptr;
    }

    // A part of a w x h ARGB picture to the window, without waiting for the
    // server: its pixels are copied (to the shared memory or into the
    // connection) when this returns. SDL's connection keeps them in order
    // with its own requests.
    void put_pixels(NativeWindow& w, uint32_t* pixels, int width, int height, int from_x, int from_y, int to_x,
                    int to_y, int area_w, int area_h) {
        if (put_shared(w, pixels, width, from_x, from_y, to_x, to_y, area_w, area_h)) return;
        XImage* image = XCreateImage(state_.sdl_display, w.visual, static_cast<unsigned>(w.depth), ZPixmap, 0,
                                     reinterpret_cast<char*>(pixels), static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), 32, width * 4);
        if (!image) return;
        XPutImage(state_.sdl_display, w.xwindow, w.gc, image, from_x, from_y, to_x, to_y, static_cast<unsigned>(area_w),
                  static_cast<unsigned>(area_h));
        image->data = nullptr;  // the pixels stay their owner's
        XDestroyImage(image);
    }

    // Through the shared memory, when the server takes it and the area fits;
    // false otherwise.
    bool put_shared(NativeWindow& w, const uint32_t* pixels, int width, int from_x, int from_y, int to_x, int to_y,
                    int area_w, int area_h) {
        SharedPixels& shared = state_.shared;
        const size_t bytes = static_cast<size_t>(area_w) * static_cast<size_t>(area_h) * 4;
        const std::optional<RingPlace> place =
            place_in_ring(SharedPixels::capacity_bytes, shared.used_bytes, bytes, shared.newest_put,
                          LastKnownRequestProcessed(state_.sdl_display));
        if (!place || !w.shared_image || !share_pixels(w)) return false;
        if (place->round_trip_first) XSync(state_.sdl_display, False);
        const size_t backed = ring_backed_to(SharedPixels::capacity_bytes, shared.backed_bytes, place->offset + bytes);
        if (backed > shared.backed_bytes) {
            back_pages_now(shared.segment.shmaddr + shared.backed_bytes, backed - shared.backed_bytes);
            shared.backed_bytes = backed;
        }
        char* area = shared.segment.shmaddr + place->offset;
        for (int y = 0; y < area_h; ++y)
            std::memcpy(area + static_cast<size_t>(y) * area_w * 4,
                        pixels + static_cast<size_t>(from_y + y) * width + from_x, static_cast<size_t>(area_w) * 4);
        XImage& image = *w.shared_image;
        image.width = area_w;
        image.height = area_h;
        image.bytes_per_line = area_w * 4;
        image.data = area;
        XShmPutImage(state_.sdl_display, w.xwindow, w.gc, &image, 0, 0, to_x, to_y, static_cast<unsigned>(area_w),
                     static_cast<unsigned>(area_h), False);
        shared.used_bytes = place->offset + bytes;
        shared.newest_put = NextRequest(state_.sdl_display) - 1;
        return true;
    }

    // The window's description of areas of the shared memory (see
    // NativeWindow::shared_image); nothing when Xlib finds it invalid.
    std::optional<XImage> describe_shared_areas(const NativeWindow& w) {
        Display* display = state_.sdl_display;
        XImage image{};
        image.format = ZPixmap;
        image.obdata = reinterpret_cast<char*>(&state_.shared.segment);
        image.byte_order = ImageByteOrder(display);
        image.bitmap_unit = BitmapUnit(display);
        image.bitmap_bit_order = BitmapBitOrder(display);
        image.bitmap_pad = 32;
        image.depth = w.depth;
        image.bits_per_pixel = 32;
        image.red_mask = w.visual->red_mask;
        image.green_mask = w.visual->green_mask;
        image.blue_mask = w.visual->blue_mask;
        if (!XInitImage(&image)) return std::nullopt;
        return image;
    }

    // Makes the shared memory at the first present that could use it, through
    // `w`; false when the server has no MIT-SHM or cannot reach our memory
    // (another host, another IPC namespace).
    bool share_pixels(const NativeWindow& w) {
        SharedPixels& shared = state_.shared;
        if (shared.tried) return shared.attached;
        shared.tried = true;
        const SharingRoute route = sharing_route(sharing_offer());
        if (route == SharingRoute::PassedFile && pass_memory_file()) return shared.attached = true;
        if (route == SharingRoute::Connection || !attach_segment()) return false;
        shared.attached = true;
        if (server_reads_segment(w)) return true;
        std::fprintf(stderr,
                     "player: the X server reads another segment than ours; pictures go through the connection\n");
        let_go_of_shared_memory();
        return false;
    }

    SharingOffer sharing_offer() {
        xcb_connection_t* connection = XGetXCBConnection(state_.sdl_display);
        SharingOffer offer;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
        offer.extension = extension && extension->present;
        if (offer.extension) {
            xcb_shm_query_version_reply_t* version =
                xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
            if (version) {
                offer.major_version = version->major_version;
                offer.minor_version = version->minor_version;
                std::free(version);
            }
        }
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        offer.local_socket =
            getsockname(ConnectionNumber(state_.sdl_display), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
            address.ss_family == AF_UNIX;
        offer.files_wanted = offer_ == SharedMemoryOffer::FileFirst;
        return offer;
    }

    // The memory as a memfd, whose descriptor the server maps itself: it is
    // ours whatever namespace the server is in.
    bool pass_memory_file() {
        SharedPixels& shared = state_.shared;
        const int fd = memfd_create("player-pictures", MFD_CLOEXEC);
        if (fd < 0) return false;
        void* memory = ftruncate(fd, SharedPixels::capacity_bytes) == 0
                           ? mmap(nullptr, SharedPixels::capacity_bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                           : MAP_FAILED;
        if (memory == MAP_FAILED) {
            close(fd);
            return false;
        }
        xcb_connection_t* connection = XGetXCBConnection(state_.sdl_display);
        const xcb_shm_seg_t segment = xcb_generate_id(connection);
        // xcb closes the descriptor once it has sent it.
        xcb_generic_error_t* error =
            xcb_request_check(connection, xcb_shm_attach_fd_checked(connection, segment, fd, 1));
        if (error) {
            std::free(error);
            munmap(memory, SharedPixels::capacity_bytes);
            return false;
        }
        shared.segment.shmseg = segment;
        shared.segment.shmid = -1;
        shared.segment.shmaddr = static_cast<char*>(memory);
        shared.segment.readOnly = True;
        shared.passed_file = true;
        return true;
    }

    // A SysV segment the server attached by its id: ours, or one of the
    // server's namespace that has the same id (see server_reads_segment).
    bool attach_segment() {
        SharedPixels& shared = state_.shared;
        const int id = shmget(IPC_PRIVATE, SharedPixels::capacity_bytes, IPC_CREAT | 0600);
        if (id < 0) return false;
        void* memory = shmat(id, nullptr, 0);
        if (memory == reinterpret_cast<void*>(-1)) {
            shmctl(id, IPC_RMID, nullptr);
            return false;
        }
        shared.segment.shmid = id;
        shared.segment.shmaddr = static_cast<char*>(memory);
        shared.segment.readOnly = True;
        const bool attached = without_errors([&] { XShmAttach(state_.sdl_display, &shared.segment); });
        // Gone once both sides let go of it, however the process ends.
        shmctl(id, IPC_RMID, nullptr);
        if (!attached) {
            shmdt(memory);
            shared.segment = {};
        }
        return attached;
    }

    // Whether the server reads our segment: a few random pixels put through
    // it into a pixmap come back the same over the connection.
    bool server_reads_segment(const NativeWindow& w) {
        Display* display = state_.sdl_display;
        constexpr int canary_pixels = 4;
        uint32_t canary[canary_pixels];
        std::random_device random;
        for (uint32_t& pixel : canary) pixel = random();
        std::memcpy(state_.shared.segment.shmaddr, canary, sizeof canary);
        XImage image = *w.shared_image;
        image.width = canary_pixels;
        image.height = 1;
        image.bytes_per_line = canary_pixels * 4;
        image.data = state_.shared.segment.shmaddr;
        const Pixmap pixmap = XCreatePixmap(display, w.xwindow, canary_pixels, 1, static_cast<unsigned>(w.depth));
        XImage* read_back = nullptr;
        const bool answered = without_errors([&] {
            XShmPutImage(display, pixmap, w.gc, &image, 0, 0, 0, 0, canary_pixels, 1, False);
            read_back = XGetImage(display, pixmap, 0, 0, canary_pixels, 1, AllPlanes, ZPixmap);
        });
        XFreePixmap(display, pixmap);
        const uint32_t depth_bits = w.depth >= 32 ? 0xFFFFFFFFu : (1u << w.depth) - 1;
        bool same = answered && read_back;
        for (int x = 0; same && x < canary_pixels; ++x)
            same = ((static_cast<uint32_t>(XGetPixel(read_back, x, 0)) ^ canary[x]) & depth_bits) == 0;
        if (read_back) XDestroyImage(read_back);
        return same;
    }

    // Whether `requests` on SDL's connection raise no error; one that does is
    // caught here, not logged.
    bool without_errors(const std::function<void()>& requests) {
        Display* display = state_.sdl_display;
        XSync(display, False);
        request_failed = false;
        const XErrorHandler previous = XSetErrorHandler(note_request_failure);
        requests();
        XSync(display, False);
        XSetErrorHandler(previous);
        return !request_failed;
    }

    static int note_request_failure(Display*, XErrorEvent*) {
        request_failed = true;
        return 0;
    }
    static inline thread_local bool request_failed = false;

    // The server lets go of the shared memory, and then so do we.
    void let_go_of_shared_memory() {
        SharedPixels& shared = state_.shared;
        if (!shared.attached) return;
        XShmDetach(state_.sdl_display, &shared.segment);
        XSync(state_.sdl_display, False);
        if (shared.passed_file)
            munmap(shared.segment.shmaddr, SharedPixels::capacity_bytes);
        else
            shmdt(shared.segment.shmaddr);
        shared = SharedPixels{.tried = true};
    }

    // The grab is made on our own connection: SDL releases grabs on its own
    // one as the pointer crosses windows. While it holds, pointer events come
    // to us, and poll() routes them to the program's windows itself.
    void grab_pointer(WindowId popup) override {
        Display* display = state_.display_lost ? nullptr : state_.display;
        if (state_.grab_active && display) {
            XUngrabPointer(display, CurrentTime);
            XFlush(display);
        }
        state_.grab_active = false;
        state_.grab_window = popup;
        NativeWindow* w = find(popup);
        if (!w || !w->shown || !display) return;
        const int status = XGrabPointer(display, x11_window(w->window), True,
                                        ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                                        GrabModeAsync, 0, 0, CurrentTime);
        XFlush(display);
        state_.grab_active = status == GrabSuccess;
    }

    void capture_mouse(bool on) override {
        state_.mouse_captured = on;
        if (state_.display_lost) return;
        SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
    }

    void give_focus(WindowId id) override {
        NativeWindow* w = find(id);
        if (!w || !w->shown) return;
        SDL_RaiseWindow(w->window);
        SDL_SetWindowInputFocus(w->window);
    }

    PixelRect screen_bounds() override {
        SDL_Rect r{0, 0, 0, 0};
        SDL_GetDisplayBounds(0, &r);
        return PixelRect{r.x, r.y, r.w, r.h};
    }

    PixelRect work_area(const PixelRect& window) override {
        SDL_Point centre{window.x + window.w / 2, window.y + window.h / 2};
        int display = 0;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) display = i;
        }
        SDL_Rect r{0, 0, 0, 0};
        SDL_GetDisplayUsableBounds(display, &r);
        return PixelRect{r.x, r.y, r.w, r.h};
    }

    ScreenPoint pointer() override {
        if (state_.display_lost) return state_.last_pointer;
        if (state_.display) {
            Window root = 0, child = 0;
            int rx = 0, ry = 0, wx = 0, wy = 0;
            unsigned int mask = 0;
            if (XQueryPointer(state_.display, DefaultRootWindow(state_.display), &root, &child, &rx, &ry, &wx, &wy,
                              &mask))
                return ScreenPoint{rx, ry};
        }
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        return ScreenPoint{x, y};
    }

    bool make_cursor(CursorId id, const Surface* picture, int hot_x, int hot_y, SystemCursor kind) override {
        if (state_.display_lost) return false;
        SDL_Cursor* cursor = nullptr;
        if (!picture) {
            cursor = SDL_CreateSystemCursor(sdl_cursor_of(kind));
        } else if (SDL_Surface* s = straight_surface(*picture)) {
            cursor = SDL_CreateColorCursor(s, hot_x, hot_y);
            SDL_FreeSurface(s);
        }
        if (!cursor) return false;
        state_.cursors[id] = cursor;
        return true;
    }

    void free_cursor(CursorId id) override {
        auto it = state_.cursors.find(id);
        if (it == state_.cursors.end() || state_.display_lost) return;
        SDL_FreeCursor(it->second);
        state_.cursors.erase(it);
    }

    void show_cursor(CursorId id) override {
        auto it = state_.cursors.find(id);
        if (it != state_.cursors.end() && !state_.display_lost) SDL_SetCursor(it->second);
    }

    void set_clipboard(const std::string& utf8) override {
        if (!state_.display_lost) SDL_SetClipboardText(utf8.c_str());
    }

    std::optional<std::string> clipboard() override {
        if (state_.display_lost || !SDL_HasClipboardText()) return std::nullopt;
        char* text = SDL_GetClipboardText();
        if (!text) return std::nullopt;
        std::string result(text);
        SDL_free(text);
        return result;
    }

    void set_text_input(WindowId id, const PixelRect* caret) override {
        if (id == 0 || !caret || state_.display_lost) return;  // typed text keeps flowing: every window takes characters
        SDL_Rect r{caret->x, caret->y, caret->w, caret->h};
        SDL_SetTextInputRect(&r);
    }

private:
    // Lets go of the windows, the shared memory and the connections, and
    // hands back the error handlers.
    void close_connections() {
        for (auto& [id, w] : state_.windows) {
            if (w.gc) XFreeGC(state_.sdl_display, w.gc);
            SDL_DestroyWindow(w.window);
        }
        let_go_of_shared_memory();
        state_.shared = {};
        state_.windows.clear();
        for (auto& [id, cursor] : state_.cursors) SDL_FreeCursor(cursor);
        state_.cursors.clear();
        if (state_.display) XCloseDisplay(state_.display);
        state_.display = nullptr;
        state_.own_reads = {};
        XSetErrorHandler(previous_error_handler_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        XSetIOErrorHandler(previous_io_error_handler_);
    }

    // SDL's queue or what Xlib has read of either connection already (any
    // round trip may have). Both connections are this thread's alone:
    // Xlib's count is read without taking its lock.
    bool input_taken_in() {
        for (Display* display : {state_.sdl_display, state_.display})
            if (display && QLength(display) > 0) return true;
        return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Whether xcb holds something it read that Xlib has not taken in: see
    // ReadCount. Pumping takes it in.
    bool read_since_taken_in() {
        return !state_.display_lost && (state_.sdl_reads.grown() || state_.own_reads.grown());
    }

    // Whether a pump could find anything: what input_taken_in() finds, what
    // xcb read meanwhile, or a connection readable, as last found (see
    // Sdl2State::waited) or as asked now. Without SDL's connection there is
    // no asking: always. Within a quiet finding's time, what xcb read waits
    // for the wait, which looks before it sleeps.
    bool input_may_wait() {
        if (!state_.sdl_display || input_taken_in()) return true;
        const int64_t now = now_ms();
        if (now < state_.pump_until_ms) return true;
        if (quiet_finding_holds(state_.waited, now)) return false;
        if (read_since_taken_in()) return true;
        const std::optional<ConnectionsFinding> waited = std::exchange(state_.waited, std::nullopt);
        if (!(waited && waited->readable) && !connections_readable()) {
            state_.waited = ConnectionsFinding{false, now};
            return false;
        }
        // SDL may settle part of this input in later pumps.
        state_.pump_until_ms = now + settle_ms;
        return true;
    }

    // Waits up to `timeout_ms` (-1: no limit) for a connection or the
    // wake-up descriptor, which is then drained; whether a connection has
    // something to read.
    bool wait_for_input(int timeout_ms) {
        epoll_event ready[3];
        const int count = epoll_wait(state_.wait_set, ready, 3, timeout_ms);
        bool readable = false;
        for (int i = 0; i < count; ++i) {
            if (ready[i].data.fd != state_.wake_fd) {
                readable = true;
                continue;
            }
            uint64_t wakes = 0;
            [[maybe_unused]] const ssize_t drained = read(state_.wake_fd, &wakes, sizeof wakes);
        }
        return readable;
    }

    // Whether a connection has something to read now.
    bool connections_readable() {
        pollfd fds[2];
        nfds_t connections = 0;
        for (Display* display : {state_.sdl_display, state_.display})
            if (display) fds[connections++] = pollfd{ConnectionNumber(display), POLLIN, 0};
        return ::poll(fds, connections, 0) > 0;
    }

    bool watch_in_wait(int fd) {
        epoll_event watch{};
        watch.events = EPOLLIN;
        watch.data.fd = fd;
        return epoll_ctl(state_.wait_set, EPOLL_CTL_ADD, fd, &watch) == 0;
    }

    void close_wake_up() {
        for (int* fd : {&state_.wake_fd, &state_.wait_set}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
    }

    NativeWindow* find(WindowId id) {
        if (state_.display_lost) return nullptr;
        auto it = state_.windows.find(id);
        return it == state_.windows.end() ? nullptr : &it->second;
    }

    WindowId id_of(uint32_t sdl_id) const {
        auto it = state_.by_sdl_id.find(sdl_id);
        return it == state_.by_sdl_id.end() ? 0 : it->second;
    }

    // SDL's connection is only reachable through a window.
    void watch_sdl_display(SDL_Window* window) {
        if (state_.sdl_display || !state_.display) return;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
        state_.sdl_display = info.info.x11.display;
        XSetIOErrorExitHandler(state_.sdl_display, note_display_lost, &state_);
        watch_in_wait(ConnectionNumber(state_.sdl_display));
        state_.sdl_reads.connection = XGetXCBConnection(state_.sdl_display);
    }

    static Window x11_window(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
        return info.info.x11.window;
    }

    // What the window manager says of a window of ours that was unmapped;
    // asked on our own connection, which sees the state the manager set
    // before it unmapped the window.
    UnmapCause unmap_cause_of(const NativeWindow& w) {
        Display* display = state_.display_lost ? nullptr : state_.display;
        const Window window = display ? x11_window(w.window) : 0;
        if (!window) return UnmapCause::Withdrawn;
        std::optional<long> wm_state;
        const Atom wm_state_atom = XInternAtom(display, "WM_STATE", False);
        if (auto values = long_property(display, window, wm_state_atom, wm_state_atom); !values.empty())
            wm_state = values.front();
        const Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
        const std::vector<long> net_state =
            long_property(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM);
        const bool net_hidden = std::find(net_state.begin(), net_state.end(), static_cast<long>(hidden)) != net_state.end();
        return unmap_cause(wm_state, net_hidden);
    }

    // A property of 32-bit items (Xlib hands them over as longs); empty when unset.
    static std::vector<long> long_property(Display* display, Window window, Atom property, Atom type) {
        Atom actual_type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> values;
        if (XGetWindowProperty(display, window, property, 0, 64, False, type, &actual_type, &format, &count, &after,
                               &data) == Success &&
            data && format == 32) {
            const auto* items = reinterpret_cast<const long*>(data);
            values.assign(items, items + count);
        }
        if (data) XFree(data);
        return values;
    }

    bool compositor_running() {
        if (!state_.display) return false;
        const int64_t now = now_ms();
        if (state_.compositor_checked_ms < 0 || now - state_.compositor_checked_ms > 1000) {
            char name[32];
            std::snprintf(name, sizeof name, "_NET_WM_CM_S%d", DefaultScreen(state_.display));
            const Atom selection = XInternAtom(state_.display, name, False);
            state_.compositor = XGetSelectionOwner(state_.display, selection) != 0;
            state_.compositor_checked_ms = now;
        }
        return state_.compositor;
    }

    // An SDL copy of a picture in straight (not premultiplied) ARGB.
    static SDL_Surface* straight_surface(const Surface& picture) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width(), picture.height(), 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
        if (!s) return nullptr;
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < picture.width(); ++x) row[x] = picture.straight_pixel(x, y);
        }
        return s;
    }

    static uint32_t scale_pixel(uint32_t p, uint32_t alpha) {
        auto scale = [alpha](uint32_t c) { return (c * alpha + 127) / 255; };
        return scale(p >> 24) << 24 | scale((p >> 16) & 0xFF) << 16 | scale((p >> 8) & 0xFF) << 8 | scale(p & 0xFF);
    }

    InputEvent pointer_event(InputKind kind, uint32_t window_id, int x, int y) {
        InputEvent e;
        e.kind = kind;
        e.window = id_of(window_id);
        e.x = x;
        e.y = y;
        const ScreenPoint p = pointer();
        e.screen_x = p.x;
        e.screen_y = p.y;
        state_.last_pointer = p;
        state_.last_pointer_window = window_id;
        e.modifiers = modifiers_of(SDL_GetModState());
        e.time_ms = now_ms();
        return e;
    }

    // A move to where the pointer is now, when SDL has not reported it.
    void catch_up_pointer(std::vector<InputEvent>& out) {
        const ScreenPoint p = pointer();
        if ((p.x == state_.last_pointer.x && p.y == state_.last_pointer.y) || state_.last_pointer_window == 0) return;
        SDL_Window* window = SDL_GetWindowFromID(state_.last_pointer_window);
        if (!window) return;
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(window, &wx, &wy);
        out.push_back(pointer_event(InputKind::MouseMove, state_.last_pointer_window, p.x - wx, p.y - wy));
    }

    void translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        switch (e.type) {
            case SDL_MOUSEMOTION:
                out.push_back(pointer_event(InputKind::MouseMove, e.motion.windowID, e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                InputEvent ev = pointer_event(e.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp,
                                              e.button.windowID, e.button.x, e.button.y);
                // Where the press happened, not where the pointer is by now:
                // a drag measures from it.
                if (NativeWindow* w = find(ev.window)) {
                    int wx = 0, wy = 0;
                    SDL_GetWindowPosition(w->window, &wx, &wy);
                    ev.screen_x = wx + e.button.x;
                    ev.screen_y = wy + e.button.y;
                }
                ev.button = e.button.button == SDL_BUTTON_LEFT    ? MouseButton::Left
                            : e.button.button == SDL_BUTTON_RIGHT ? MouseButton::Right
                                                                  : MouseButton::Middle;
                out.push_back(ev);
                break;
            }
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                InputEvent ev = pointer_event(InputKind::Wheel, e.wheel.windowID, x, y);
                const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                ev.wheel_delta = notches * 120;
                out.push_back(ev);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                InputEvent ev;
                ev.kind = e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
                ev.window = id_of(e.key.windowID);
                ev.virtual_key = virtual_key_from_sdl(e.key.keysym.sym);
                ev.modifiers = modifiers_of(e.key.keysym.mod);
                ev.repeat = e.key.repeat != 0;
                ev.time_ms = now_ms();
                if (ev.virtual_key != VK_NONE) out.push_back(ev);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent ev;
                ev.kind = InputKind::Text;
                ev.window = id_of(e.text.windowID);
                ev.text = e.text.text;
                ev.time_ms = now_ms();
                out.push_back(ev);
                break;
            }
            case SDL_WINDOWEVENT: window_event(e.window, out); break;
            default: break;
        }
    }

    // The shown window under a screen point, pop-ups first.
    WindowId window_under(int x, int y, int& client_x, int& client_y) {
        for (int pass = 0; pass < 2; ++pass)
            for (auto& [id, w] : state_.windows) {
                if (!w.shown || w.popup != (pass == 0)) continue;
                int wx = 0, wy = 0, ww = 0, wh = 0;
                SDL_GetWindowPosition(w.window, &wx, &wy);
                SDL_GetWindowSize(w.window, &ww, &wh);
                if (x >= wx && y >= wy && x < wx + ww && y < wy + wh) {
                    client_x = x - wx;
                    client_y = y - wy;
                    return id;
                }
            }
        return 0;
    }

    void translate_grabbed(const XEvent& xe, std::vector<InputEvent>& out) {
        if (xe.type != MotionNotify && xe.type != ButtonPress && xe.type != ButtonRelease) return;
        InputEvent ev;
        const int root_x = xe.type == MotionNotify ? xe.xmotion.x_root : xe.xbutton.x_root;
        const int root_y = xe.type == MotionNotify ? xe.xmotion.y_root : xe.xbutton.y_root;
        const unsigned int mask = xe.type == MotionNotify ? xe.xmotion.state : xe.xbutton.state;
        ev.window = window_under(root_x, root_y, ev.x, ev.y);
        ev.screen_x = root_x;
        ev.screen_y = root_y;
        ev.modifiers = (mask & ShiftMask ? MOD_SHIFT : 0u) | (mask & ControlMask ? MOD_CONTROL : 0u) |
                       (mask & Mod1Mask ? MOD_ALT : 0u);
        ev.time_ms = now_ms();
        if (xe.type == MotionNotify) {
            ev.kind = InputKind::MouseMove;
        } else if (xe.xbutton.button == Button4 || xe.xbutton.button == Button5) {
            if (xe.type == ButtonRelease) return;
            ev.kind = InputKind::Wheel;
            ev.wheel_delta = xe.xbutton.button == Button4 ? 120 : -120;
        } else {
            ev.kind = xe.type == ButtonPress ? InputKind::ButtonDown : InputKind::ButtonUp;
            ev.button = xe.xbutton.button == Button1   ? MouseButton::Left
                        : xe.xbutton.button == Button3 ? MouseButton::Right
                                                       : MouseButton::Middle;
        }
        out.push_back(ev);
    }

    void window_event(const SDL_WindowEvent& e, std::vector<InputEvent>& out) {
        InputEvent ev;
        ev.window = id_of(e.windowID);
        ev.time_ms = now_ms();
        if (ev.window == 0) return;
        switch (e.event) {
            case SDL_WINDOWEVENT_LEAVE: ev.kind = InputKind::PointerLeft; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: ev.kind = InputKind::FocusGained; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: ev.kind = InputKind::FocusLost; break;
            case SDL_WINDOWEVENT_CLOSE: ev.kind = InputKind::CloseRequested; break;
            case SDL_WINDOWEVENT_HIDDEN: {
                NativeWindow* w = find(ev.window);
                if (!w || !w->shown) return;  // our own hide
                if (unmap_cause_of(*w) == UnmapCause::Iconified) {
                    ev.kind = InputKind::Minimized;
                    break;
                }
                w->shown = false;
                ev.kind = InputKind::Unmapped;
                break;
            }
            case SDL_WINDOWEVENT_MINIMIZED: ev.kind = InputKind::Minimized; break;
            case SDL_WINDOWEVENT_RESTORED: ev.kind = InputKind::Restored; break;
            case SDL_WINDOWEVENT_EXPOSED: ev.kind = InputKind::Exposed; break;
            default: return;
        }
        out.push_back(ev);
    }

    const SharedMemoryOffer offer_;
    Sdl2State state_;
    XErrorHandler previous_error_handler_ = nullptr;
    XIOErrorHandler previous_io_error_handler_ = nullptr;
    struct sigaction previous_broken_pipe_action_ {};
};

}  // namespace

std::unique_ptr<WindowBackend> make_sdl2_backend() { return make_sdl2_backend(SharedMemoryOffer::FileFirst); }

std::unique_ptr<WindowBackend> make_sdl2_backend(SharedMemoryOffer offer) {
    return std::make_unique<Sdl2Backend>(offer);
}

void prepare_sdl2_backend() {
    use_compose_cache();
    start_sdl(0);
}

}  // namespace platform
