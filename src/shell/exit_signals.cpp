#include "shell/exit_signals.h"

#include "platform/window/window_system.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

int wake_pipe[2] = {-1, -1};
constexpr int exit_signals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void wake_ui_loop(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] auto written = write(wake_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

bool route_exit_signals(std::function<void()> on_signal) {
    if (wake_pipe[0] >= 0 || pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    const bool watched = platform::watch_fd(wake_pipe[0], [handler = std::move(on_signal)] {
        char bytes[16];
        while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
        }
        handler();
    });
    if (!watched) return false;
    struct sigaction action {};
    action.sa_handler = wake_ui_loop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : exit_signals) sigaction(signal_number, &action, nullptr);
    return true;
}

void unroute_exit_signals() {
    if (wake_pipe[0] < 0) return;
    for (int signal_number : exit_signals) signal(signal_number, SIG_DFL);
    platform::unwatch_fd(wake_pipe[0]);
    for (int& end : wake_pipe) {
        close(end);
        end = -1;
    }
}
