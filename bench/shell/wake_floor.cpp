// What a program pays for waking as the playing player does, before any
// work: a window thread woken every 30 ms (the level meter's interval, which
// the seek bar's, spectrum's and progress timers ride on) that hands the X
// server a small picture through shared memory on three ticks of four (the
// player presents about 26 times a second while playing), and a sound
// thread asleep between blocks of 4096 frames at 44.1 kHz, as SDL's dummy
// output sleeps. It draws, decodes and mixes nothing. The side-by-side
// benchmark runs it as one more program: the player's CPU above this one's
// is the part its own work can lower.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr long tick_ns = 30'000'000;
constexpr int presents_of_four_ticks = 3;
constexpr int picture_side = 24;
constexpr auto sound_block = std::chrono::nanoseconds(int64_t{4096} * 1'000'000'000 / 44'100);

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "wake_floor: no X display with shared memory\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 1010, 630, 0, 0, 0);
    XStoreName(display, window, "wake floor");
    XMapWindow(display, window);  // no events asked for: nothing to read
    const GC gc = XCreateGC(display, window, 0, nullptr);

    XShmSegmentInfo segment{};
    XImage* picture = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                      nullptr, &segment, picture_side, picture_side);
    const size_t bytes = static_cast<size_t>(picture->bytes_per_line) * picture->height;
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    segment.shmaddr = picture->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = True;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);

    std::thread([] {
        for (;;) std::this_thread::sleep_for(sound_block);
    }).detach();

    const int ticks = timerfd_create(CLOCK_MONOTONIC, 0);
    const itimerspec every{{0, tick_ns}, {0, tick_ns}};
    timerfd_settime(ticks, 0, &every, nullptr);
    for (uint64_t tick = 0;; ++tick) {
        uint64_t expirations = 0;
        if (read(ticks, &expirations, sizeof expirations) != sizeof expirations) return 1;
        if (tick % 4 < presents_of_four_ticks) {
            std::memset(picture->data, static_cast<int>(tick), bytes);
            XShmPutImage(display, window, gc, picture, 0, 0, 10, 10, picture_side, picture_side, False);
            XFlush(display);
        }
    }
}
