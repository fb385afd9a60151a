#include "shell/web_site.h"

#include "framework/settings.h"
#include "platform/code_page.h"
#include "platform/program_path.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <vector>

extern char** environ;

namespace {

std::mutex opener_mutex;
AddressOpener custom_opener;

std::string readme_path() { return (platform::program_folder() / "README.md").string(); }

void trace_open_failure() { write_trace("Open", "NO,xdg-open"); }

}  // namespace

std::string web_site_address() { return platform::utf8_to_gb18030(readme_path()); }

void set_address_opener(AddressOpener opener) {
    std::lock_guard lock(opener_mutex);
    custom_opener = std::move(opener);
}

bool open_web_site() {
    AddressOpener opener;
    {
        std::lock_guard lock(opener_mutex);
        opener = custom_opener;
    }
    return opener ? opener(readme_path()) : open_with_desktop(readme_path());
}

bool open_with_desktop(const std::string& target) {
    std::string program = "xdg-open", argument = target;
    std::vector<char*> argv = {program.data(), argument.data(), nullptr};
    // The child starts with no blocked signals and default handlers, whatever
    // the program set up for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal_number);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        trace_open_failure();
        return false;
    }
    start_worker_thread([child] {
        int status = 0;
        if (waitpid(child, &status, 0) == child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            trace_open_failure();
    });
    return true;
}
