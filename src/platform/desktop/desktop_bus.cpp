#include "platform/desktop/desktop_bus.h"

#include <systemd/sd-bus.h>

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/desktop/window_loop_service.h"

namespace platform {

namespace {

std::string session_address() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string("unix:path=") + runtime + "/bus";
    return {};
}

// sd_bus_start only begins the handshake; waiting for it with sd-bus's own
// helpers could take its 90-second authentication time-out on a silent peer.
bool wait_until_ready(sd_bus* bus, int timeout_ms) {
    int64_t deadline = monotonic_ms() + timeout_ms;
    for (;;) {
        if (sd_bus_is_ready(bus) > 0) return true;
        int r = sd_bus_process(bus, nullptr);
        if (r < 0) return false;
        if (r > 0) continue;
        int64_t left_ms = deadline - monotonic_ms();
        if (left_ms <= 0) return false;
        if (sd_bus_wait(bus, static_cast<uint64_t>(left_ms) * 1000) < 0) return false;
    }
}

}  // namespace

std::shared_ptr<DesktopBus> DesktopBus::connect(std::string_view address, int call_timeout_ms) {
    std::string where = address.empty() ? session_address() : std::string(address);
    if (where.empty()) return nullptr;
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return nullptr;
    bool ok = sd_bus_set_address(bus, where.c_str()) >= 0 && sd_bus_set_bus_client(bus, 1) >= 0 &&
              sd_bus_set_method_call_timeout(bus, static_cast<uint64_t>(call_timeout_ms) * 1000) >= 0 &&
              sd_bus_start(bus) >= 0 && wait_until_ready(bus, call_timeout_ms);
    if (!ok) {
        sd_bus_close_unref(bus);
        return nullptr;
    }
    // On the clock sd-bus measures its call time-outs with.
    int wake_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    return std::shared_ptr<DesktopBus>(new DesktopBus(bus, call_timeout_ms, wake_fd));
}

DesktopBus::~DesktopBus() {
    sd_bus_flush_close_unref(bus_);
    if (wake_fd_ >= 0) close(wake_fd_);
}

int DesktopBus::fd() const { return sd_bus_get_fd(bus_); }

short DesktopBus::poll_events() const {
    int events = sd_bus_get_events(bus_);
    return events < 0 ? 0 : static_cast<short>(events);
}

int64_t DesktopBus::next_due_ms() const {
    int64_t due_ms = INT64_MAX;
    uint64_t until_us = 0;
    // sd-bus answers with an absolute CLOCK_MONOTONIC time; rounded up, so
    // that its time-out has passed once the wait ends.
    if (sd_bus_get_timeout(bus_, &until_us) >= 0 && until_us != UINT64_MAX)
        due_ms = static_cast<int64_t>((until_us + 999) / 1000);
    for (const Deferred& entry : deferred_)
        if (!entry.owner.expired()) due_ms = std::min(due_ms, entry.due_ms);
    return due_ms;
}

int DesktopBus::timeout_ms() const {
    int64_t due_ms = next_due_ms();
    if (due_ms == INT64_MAX) return -1;
    int64_t left_ms = due_ms - monotonic_ms();
    if (left_ms <= 0) return 0;
    return left_ms > INT_MAX ? INT_MAX : static_cast<int>(left_ms);
}

bool DesktopBus::process() {
    uint64_t expirations = 0;
    if (wake_fd_ >= 0) [[maybe_unused]] auto got = read(wake_fd_, &expirations, sizeof expirations);
    int r = 0;
    while ((r = sd_bus_process(bus_, nullptr)) > 0) {
    }
    // Tasks may defer more, or serve the bus again from a nested loop.
    while (run_due_tasks()) {
    }
    arm_wake_fd();
    return r == 0 && is_open();
}

bool DesktopBus::run_due_tasks() {
    const int64_t now_ms = monotonic_ms();
    std::vector<Deferred> due, waiting;
    for (Deferred& entry : deferred_) {
        if (entry.owner.expired()) continue;
        (entry.due_ms <= now_ms ? due : waiting).push_back(std::move(entry));
    }
    deferred_.swap(waiting);
    for (Deferred& entry : due)
        if (auto owner = entry.owner.lock()) entry.task();
    return !due.empty();
}

void DesktopBus::arm_wake_fd() {
    if (wake_fd_ < 0) return;
    itimerspec when{};
    int64_t due_ms = next_due_ms();
    if (due_ms != INT64_MAX) {
        // A zero time disarms the timer: a due time in the past fires at once.
        due_ms = std::max<int64_t>(due_ms, 0);
        when.it_value.tv_sec = due_ms / 1000;
        when.it_value.tv_nsec = due_ms % 1000 * 1000000 + 1;
    }
    timerfd_settime(wake_fd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

void DesktopBus::defer(std::weak_ptr<void> owner, std::function<void()> task, int delay_ms) {
    deferred_.push_back({std::move(owner), std::move(task), monotonic_ms() + std::max(delay_ms, 0)});
    arm_wake_fd();
}

void DesktopBus::after_sending() {
    arm_wake_fd();
    if (wakeup_ && (timeout_ms() == 0 || (poll_events() & POLLOUT))) wakeup_();
}

bool DesktopBus::is_open() const { return sd_bus_is_open(bus_) > 0; }

std::shared_ptr<DesktopBus> session_bus() {
    static bool tried = false;
    static std::shared_ptr<DesktopBus> bus;
    if (!tried) {
        tried = true;
        bus = DesktopBus::connect();
    }
    // Without this nothing reads what the desktop sends: the tray host's
    // clicks, notification replies, a dock's queries. Does nothing while the
    // window system does not run or already watches the connection.
    if (bus) serve_on_window_loop(bus);
    return bus;
}

}  // namespace platform
