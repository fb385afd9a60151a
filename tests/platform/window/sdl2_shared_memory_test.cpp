// The SDL2 backend's pictures through memory shared with an X server whose
// IPC namespace is not the program's (a container, a sandbox): a segment id
// means another segment there, or none. The server's namespace holds
// segments of green at the first ids, which the program's own first
// segment would have in a namespace of its own.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "platform/window/sdl2/sdl2_backend.h"
#include "platform/window/window_system.h"
#include "xvfb_session.h"

namespace platform {
namespace {

constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kPictureColour = 0xFFC03080u;
constexpr PixelRect kWindowRect{20, 20, 60, 40};

// Whether this process may make an IPC namespace of its own.
bool ipc_namespaces_allowed() {
    const pid_t child = fork();
    if (child == 0) _exit(unshare(CLONE_NEWIPC) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// In the server's process before it starts: a namespace of its own, its
// first segments full of green.
bool into_namespace_with_green_segments() {
    if (unshare(CLONE_NEWIPC) != 0) return false;
    for (int i = 0; i < 4; ++i) {
        const int id = shmget(IPC_PRIVATE, kSharedPictureBytes, IPC_CREAT | 0600);
        void* memory = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
        if (memory == reinterpret_cast<void*>(-1)) return false;
        std::fill_n(static_cast<uint32_t*>(memory), kSharedPictureBytes / 4, kGreen);
        shmdt(memory);
    }
    return true;
}

enum class Shown { Picture, Green, Neither };

// What a present showed, which memory the program had mapped for pictures
// by then, and whether a segment of the program's would outlive it.
struct Outcome {
    Shown shown = Shown::Neither;
    bool memfd_mapped = false;
    bool segment_mapped = false;
    bool segment_outlives = false;
};

bool mapped(const char* name_part) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name_part) != std::string::npos) return true;
    return false;
}

// Whether a segment this process made is not yet marked to go once no one
// has it attached (SHM_DEST in its mode).
bool own_segment_kept() {
    std::ifstream segments("/proc/sysvipc/shm");
    std::string line;
    std::getline(segments, line);  // the column names
    long key = 0, id = 0, size = 0, creator = 0;
    unsigned mode = 0;
    while (segments >> key >> id >> std::oct >> mode >> std::dec >> size >> creator) {
        if (creator == getpid() && (mode & SHM_DEST) == 0) return true;
        std::getline(segments, line);
    }
    return false;
}

// A window presents a picture; what the screen shows of it.
Outcome present_and_look(XvfbSession& x, SharedMemoryOffer offer) {
    Outcome outcome;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!start_window_system(make_sdl2_backend(offer))) return outcome;
    WindowClass plain;
    plain.name = "plain";
    register_class(plain);
    WindowSpec window_spec;
    window_spec.class_name = "plain";
    window_spec.rect = kWindowRect;
    const WindowId window = create_window(window_spec);
    Surface picture(kWindowRect.w, kWindowRect.h);
    picture.clear(kPictureColour);
    set_window_proc(window, [&](WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
        if (m == WM_PAINT) present_area(w, picture, {0, 0, kWindowRect.w, kWindowRect.h});
        return default_window_proc(w, m, wp, lp);
    });
    show_window(window, SW_SHOW);
    // Up to 30 seconds: a loaded machine starts a server and a window slowly.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (outcome.shown == Shown::Neither && std::chrono::steady_clock::now() < deadline) {
        pump_pending();
        int w = 0, h = 0;
        const std::vector<uint32_t> screen = x.screen(w, h);
        if (w <= kWindowRect.x + kWindowRect.w) continue;
        const uint32_t middle = screen[static_cast<size_t>(kWindowRect.y + kWindowRect.h / 2) * w + kWindowRect.x + 30];
        outcome.shown = middle == kPictureColour ? Shown::Picture : middle == kGreen ? Shown::Green : Shown::Neither;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    outcome.memfd_mapped = mapped("/memfd:");
    outcome.segment_mapped = mapped("/SYSV");
    outcome.segment_outlives = own_segment_kept();
    stop_window_system();
    return outcome;
}

// present_and_look() in a child process, in an IPC namespace of its own
// when `own_namespace`: its first segment then has an id the server's
// namespace holds too.
std::optional<Outcome> present_and_look_in_child(XvfbSession& x, bool own_namespace, SharedMemoryOffer offer) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        close(pipe_ends[0]);
        if (own_namespace && unshare(CLONE_NEWIPC) != 0) _exit(2);
        const Outcome outcome = present_and_look(x, offer);
        _exit(write(pipe_ends[1], &outcome, sizeof outcome) == sizeof outcome ? 0 : 2);
    }
    close(pipe_ends[1]);
    Outcome outcome;
    const bool told = child > 0 && read(pipe_ends[0], &outcome, sizeof outcome) == sizeof outcome;
    close(pipe_ends[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    if (!told) return std::nullopt;
    return outcome;
}

TEST(Sdl2SharedMemory, PresentsShowTheirOwnPixelsWhereverTheServersSegmentsAre) {
    if (!XvfbSession::installed()) GTEST_SKIP() << "Xvfb is not installed";
    if (!ipc_namespaces_allowed()) GTEST_SKIP() << "this process may not make an IPC namespace (unshare)";
    struct Case {
        const char* what;
        bool tcp;
        bool namespaces_apart;
        SharedMemoryOffer offer;
        bool memfd_mapped;
        bool segment_mapped;
    } cases[] = {
        {"a local socket passes the memory's file", false, true, SharedMemoryOffer::FileFirst, true, false},
        {"a segment the server does not read is let go", false, true, SharedMemoryOffer::SegmentOnly, false, false},
        {"a segment the server reads is kept", false, false, SharedMemoryOffer::SegmentOnly, false, true},
        {"over TCP no file passes", true, true, SharedMemoryOffer::FileFirst, false, false},
    };
    for (const Case& c : cases) {
        XvfbSession x;
        if (c.tcp) x.reach_over_tcp();
        if (c.namespaces_apart) x.set_up_server_process(into_namespace_with_green_segments);
        ASSERT_TRUE(x.start(160, 120, false)) << c.what;
        if (c.tcp && !x.reachable()) {
            std::cout << "[ SKIPPED  ] " << c.what << ": the server is not reachable over TCP here\n";
            continue;
        }
        const std::optional<Outcome> outcome = present_and_look_in_child(x, c.namespaces_apart, c.offer);
        ASSERT_TRUE(outcome) << c.what << ": the presenting process failed";
        EXPECT_EQ(outcome->shown, Shown::Picture)
            << c.what << (outcome->shown == Shown::Green ? ": another namespace's segment showed" : ": nothing showed");
        EXPECT_EQ(outcome->memfd_mapped, c.memfd_mapped) << c.what;
        EXPECT_EQ(outcome->segment_mapped, c.segment_mapped) << c.what;
        EXPECT_FALSE(outcome->segment_outlives) << c.what << ": a segment is not marked to go";
    }
}

}  // namespace
}  // namespace platform
