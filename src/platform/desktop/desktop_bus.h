// One connection to the user's session bus, served on the UI thread.
//
// Serving it: the UI loop watches fd() for poll_events() (POLLIN/POLLOUT
// bits), wakes up after timeout_ms() at the latest, and then calls process(),
// which handles everything pending and never blocks. A loop that only waits
// for input watches wake_fd() as well: it turns readable when timeout_ms()
// runs out (a call's answer is overdue, a delayed task is due). A timer that
// calls process() every few tens of milliseconds serves it too.
//
// Every blocking call made through the connection is bounded by
// call_timeout_ms(), so a missing or silent bus never hangs the program.
// The protocol objects hand their callbacks to defer(): they run at the end
// of process(), outside sd-bus's dispatch, so they may call anything, a
// nested loop that serves the bus again included. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct sd_bus;

namespace platform {

// The program's name towards the desktop: item id, notification sender and
// desktop-file id ("player.desktop").
constexpr const char* desktop_app_id = "player";

class DesktopBus {
public:
    static constexpr int default_call_timeout_ms = 500;

    // An empty address means the session bus named by the environment
    // (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus). nullptr when no
    // bus completes the handshake within the call timeout.
    static std::shared_ptr<DesktopBus> connect(std::string_view address = {},
                                               int call_timeout_ms = default_call_timeout_ms);
    ~DesktopBus();
    DesktopBus(const DesktopBus&) = delete;
    DesktopBus& operator=(const DesktopBus&) = delete;

    int fd() const;
    short poll_events() const;
    // Milliseconds until process() must run even without input; -1 for none.
    int timeout_ms() const;
    // Dispatches everything pending, then runs what was deferred; false
    // once the connection is lost.
    bool process();
    bool is_open() const;
    // Runs `task` at the end of process(), the first one at least `delay_ms`
    // from now, unless `owner` is gone by then.
    void defer(std::weak_ptr<void> owner, std::function<void()> task, int delay_ms = 0);
    // Readable once timeout_ms() ran out; process() empties it.
    int wake_fd() const { return wake_fd_; }

    // Messages that came in during a blocking call wait inside the
    // connection, and output the socket did not take waits too; the
    // descriptor signals neither. A loop that only watches it for input sets
    // a wakeup that gets process() run soon.
    void set_wakeup(std::function<void()> wakeup) { wakeup_ = std::move(wakeup); }
    // For the protocol objects, after each call or signal they send.
    void after_sending();

    int call_timeout_ms() const { return call_timeout_ms_; }
    uint64_t call_timeout_us() const { return static_cast<uint64_t>(call_timeout_ms_) * 1000; }
    // For the protocol objects beside this class.
    sd_bus* raw() const { return bus_; }

private:
    DesktopBus(sd_bus* bus, int call_timeout_ms, int wake_fd)
        : bus_(bus), call_timeout_ms_(call_timeout_ms), wake_fd_(wake_fd) {}

    struct Deferred {
        std::weak_ptr<void> owner;
        std::function<void()> task;
        int64_t due_ms = 0;  // monotonic
    };

    // Monotonic milliseconds when process() must run next; INT64_MAX for never.
    int64_t next_due_ms() const;
    // Runs the deferred tasks due now; true when there were any.
    bool run_due_tasks();
    void arm_wake_fd();

    sd_bus* bus_ = nullptr;
    int call_timeout_ms_ = default_call_timeout_ms;
    int wake_fd_ = -1;
    std::vector<Deferred> deferred_;
    std::function<void()> wakeup_;
};

// The process's own session-bus connection, opened by the first call and
// kept; nullptr (for good) when there is no session bus. Every call made
// while the window system runs has its loop serve the connection (once), so
// the first use after the window system started is enough. UI thread only.
std::shared_ptr<DesktopBus> session_bus();

}  // namespace platform
