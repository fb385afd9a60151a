#include "platform/desktop/file_chooser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/desktop/bus_slot.h"
#include "platform/desktop/desktop_bus.h"
#include "platform/desktop/file_chooser_parts.h"
#include "platform/desktop/window_loop_service.h"
#include "platform/window/window_system.h"

extern char** environ;

namespace platform {

namespace {

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* chooser_interface = "org.freedesktop.portal.FileChooser";
// A portal started on demand by the bus may take a while to answer its first call.
constexpr uint64_t portal_call_timeout_us = 25'000'000;

// ---- waiting ----------------------------------------------------------------

// Serves `bus` until `done()` holds: in a nested level of the window loop when
// it runs, else in a loop of its own. False when the window loop was told to
// quit first.
bool wait_serving_bus(const std::shared_ptr<DesktopBus>& bus, const std::function<bool()>& done) {
    if (window_system_running()) {
        bool served_here = serve_on_window_loop(bus);
        bus->process();  // what came in before the loop watched the connection
        bool ended = done() || run_until(done);
        if (served_here) stop_serving_on_window_loop(bus);
        return ended;
    }
    while (!done()) {
        if (!bus->process()) return done();
        if (done()) break;
        pollfd watched{bus->fd(), bus->poll_events(), 0};
        poll(&watched, 1, bus->timeout_ms());
    }
    return true;
}

// Calls `on_readable` whenever `fd` has input until `done()` holds; as above.
bool wait_watching_fd(int fd, const std::function<void()>& on_readable, const std::function<bool()>& done) {
    if (window_system_running() && watch_fd(fd, on_readable)) {
        bool ended = run_until(done);
        unwatch_fd(fd);
        return ended;
    }
    while (!done()) {
        pollfd watched{fd, POLLIN, 0};
        if (poll(&watched, 1, -1) > 0) on_readable();
    }
    return true;
}

// ---- the portal ---------------------------------------------------------------

void append_option_start(sd_bus_message* m, const char* key, const char* signature) {
    sd_bus_message_open_container(m, 'e', "sv");
    sd_bus_message_append(m, "s", key);
    sd_bus_message_open_container(m, 'v', signature);
}

void append_option_end(sd_bus_message* m) {
    sd_bus_message_close_container(m);
    sd_bus_message_close_container(m);
}

void append_bool_option(sd_bus_message* m, const char* key, bool value) {
    append_option_start(m, key, "b");
    sd_bus_message_append(m, "b", value ? 1 : 0);
    append_option_end(m);
}

void append_filters(sd_bus_message* m, const std::vector<FileFilter>& filters) {
    append_option_start(m, "filters", "a(sa(us))");
    sd_bus_message_open_container(m, 'a', "(sa(us))");
    for (const FileFilter& filter : filters) {
        sd_bus_message_open_container(m, 'r', "sa(us)");
        sd_bus_message_append(m, "s", filter.name.c_str());
        sd_bus_message_open_container(m, 'a', "(us)");
        for (const std::string& pattern : filter.patterns)
            for (const std::string& variant : pattern_in_both_cases(pattern))
                sd_bus_message_append(m, "(us)", 0u, variant.c_str());
        sd_bus_message_close_container(m);
        sd_bus_message_close_container(m);
    }
    sd_bus_message_close_container(m);
    append_option_end(m);
}

// One OpenFile request: the version first, then the Response subscription,
// then the call; every step answers through a callback of the connection.
class PortalRequest {
public:
    PortalRequest(std::shared_ptr<DesktopBus> bus, ChooserKind kind, const ChooserRequest& request)
        : bus_(std::move(bus)), kind_(kind), request_(request) {}

    // nullopt when no portal (or none that chooses folders) answers.
    std::optional<ChooserAnswer> run() {
        sd_bus_message* call = nullptr;
        sd_bus_message_new_method_call(bus_->raw(), &call, portal_name, portal_path, "org.freedesktop.DBus.Properties",
                                       "Get");
        sd_bus_message_append(call, "ss", chooser_interface, "version");
        int r = sd_bus_call_async(bus_->raw(), SlotOut(pending_), call, on_version, this, portal_call_timeout_us);
        sd_bus_message_unref(call);
        if (r < 0) return std::nullopt;
        bus_->after_sending();
        if (!wait_serving_bus(bus_, [this] { return stage_ == Stage::Done; })) return ChooserAnswer{};
        pending_.reset();
        response_.reset();
        if (no_portal_) return std::nullopt;
        return answer_;
    }

private:
    enum class Stage { Asking, Done };

    void finish(ChooserResult result) {
        answer_.result = result;
        stage_ = Stage::Done;
    }

    static int on_version(sd_bus_message* reply, void* self, sd_bus_error*) {
        auto* request = static_cast<PortalRequest*>(self);
        uint32_t version = 0;
        if (sd_bus_message_is_method_error(reply, nullptr) || sd_bus_message_read(reply, "v", "u", &version) < 0 ||
            (request->kind_ == ChooserKind::Folder && version < 3)) {
            request->no_portal_ = true;
            request->finish(ChooserResult::Failed);
            return 0;
        }
        request->version_ = version;
        request->open_file();
        return 0;
    }

    void open_file() {
        static uint32_t serial = 0;
        const char* unique = nullptr;
        sd_bus_get_unique_name(bus_->raw(), &unique);
        std::string token = "player" + std::to_string(++serial);
        std::string request_path = portal_request_path(unique ? unique : "", token);
        // Subscribed before the call, so a quick answer cannot be missed.
        sd_bus_match_signal_async(bus_->raw(), SlotOut(response_), nullptr, request_path.c_str(),
                                  "org.freedesktop.portal.Request", "Response", on_response, nullptr, this);

        sd_bus_message* call = nullptr;
        sd_bus_message_new_method_call(bus_->raw(), &call, portal_name, portal_path, chooser_interface, "OpenFile");
        std::string parent;
        if (request_.parent_x11_window != 0) {
            char hex[32];
            std::snprintf(hex, sizeof hex, "x11:%llx", static_cast<unsigned long long>(request_.parent_x11_window));
            parent = hex;
        }
        sd_bus_message_append(call, "ss", parent.c_str(), request_.title.c_str());
        sd_bus_message_open_container(call, 'a', "{sv}");
        append_option_start(call, "handle_token", "s");
        sd_bus_message_append(call, "s", token.c_str());
        append_option_end(call);
        append_bool_option(call, "modal", true);
        append_bool_option(call, "multiple", kind_ == ChooserKind::Files);
        if (kind_ == ChooserKind::Folder) append_bool_option(call, "directory", true);
        if (kind_ == ChooserKind::Files && !request_.filters.empty()) append_filters(call, request_.filters);
        // Older portals (1.16 has version 3) know no initial folder.
        if (version_ >= 4 && !request_.initial_folder.empty()) {
            std::string folder = request_.initial_folder.string();
            append_option_start(call, "current_folder", "ay");
            sd_bus_message_append_array(call, 'y', folder.c_str(), folder.size() + 1);
            append_option_end(call);
        }
        sd_bus_message_close_container(call);
        int r = sd_bus_call_async(bus_->raw(), SlotOut(pending_), call, on_opened, this, portal_call_timeout_us);
        sd_bus_message_unref(call);
        if (r < 0) finish(ChooserResult::Failed);
        bus_->after_sending();
    }

    static int on_opened(sd_bus_message* reply, void* self, sd_bus_error*) {
        auto* request = static_cast<PortalRequest*>(self);
        if (sd_bus_message_is_method_error(reply, nullptr)) request->finish(ChooserResult::Failed);
        return 0;
    }

    static int on_response(sd_bus_message* m, void* self, sd_bus_error*) {
        auto* request = static_cast<PortalRequest*>(self);
        uint32_t code = 2;
        std::vector<std::string> paths;
        if (sd_bus_message_read(m, "u", &code) >= 0 && sd_bus_message_enter_container(m, 'a', "{sv}") > 0) {
            while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
                const char* key = "";
                sd_bus_message_read(m, "s", &key);
                if (std::string_view(key) == "uris" && sd_bus_message_enter_container(m, 'v', "as") > 0) {
                    char** uris = nullptr;
                    if (sd_bus_message_read_strv(m, &uris) >= 0 && uris) {
                        for (char** uri = uris; *uri; ++uri) {
                            if (auto path = path_of_file_uri(*uri)) paths.push_back(std::move(*path));
                            free(*uri);
                        }
                        free(uris);
                    }
                    sd_bus_message_exit_container(m);
                } else {
                    sd_bus_message_skip(m, "v");
                }
                sd_bus_message_exit_container(m);
            }
        }
        if (code == 0 && !paths.empty()) {
            request->answer_.paths = std::move(paths);
            request->finish(ChooserResult::Chosen);
        } else {
            request->finish(code == 1 ? ChooserResult::Cancelled : ChooserResult::Failed);
        }
        return 0;
    }

    std::shared_ptr<DesktopBus> bus_;
    ChooserKind kind_;
    const ChooserRequest& request_;
    Stage stage_ = Stage::Asking;
    bool no_portal_ = false;
    uint32_t version_ = 0;
    ChooserAnswer answer_;
    BusSlot pending_;
    BusSlot response_;
};

// ---- zenity -------------------------------------------------------------------

ChooserAnswer run_zenity(const std::string& program, ChooserKind kind, const ChooserRequest& request) {
    std::vector<std::string> args = zenity_arguments(kind, request);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {ChooserResult::Failed, {}};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    std::vector<std::string> caller_environment;
    for (char** entry = environ; *entry; ++entry) caller_environment.emplace_back(*entry);
    std::vector<std::string> environment = chooser_environment(caller_environment);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {ChooserResult::NoChooser, {}};
    }

    fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
    std::string output;
    bool at_end = false;
    auto read_some = [&] {
        char chunk[4096];
        for (;;) {
            ssize_t n = read(out[0], chunk, sizeof chunk);
            if (n > 0) {
                output.append(chunk, static_cast<size_t>(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) at_end = true;
            if (n == 0 || errno != EINTR) return;
        }
    };
    bool ended = wait_watching_fd(out[0], read_some, [&] { return at_end; });
    close(out[0]);
    if (!ended) kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) return {};
    if (!WIFEXITED(status)) return {ChooserResult::Failed, {}};
    switch (WEXITSTATUS(status)) {
        case 0: {
            std::vector<std::string> paths = split_zenity_output(output);
            if (paths.empty()) return {};
            return {ChooserResult::Chosen, std::move(paths)};
        }
        case 1: return {};
        default: return {ChooserResult::Failed, {}};
    }
}

ChooserAnswer choose(ChooserKind kind, const ChooserRequest& request, const ChooserPlaces& places) {
    if (places.use_portal) {
        std::shared_ptr<DesktopBus> bus = places.bus ? places.bus : session_bus();
        if (bus && bus->is_open())
            if (auto answer = PortalRequest(bus, kind, request).run()) return *answer;
    }
    return run_zenity(places.zenity, kind, request);
}

}  // namespace

ChooserAnswer choose_folder(const ChooserRequest& request, const ChooserPlaces& places) {
    return choose(ChooserKind::Folder, request, places);
}

ChooserAnswer choose_files(const ChooserRequest& request, const ChooserPlaces& places) {
    return choose(ChooserKind::Files, request, places);
}

}  // namespace platform
