#include "platform/window/sdl2/compose_cache.h"

#include "platform/desktop/desktop_bus.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool absolute(const char* path) { return path && path[0] == '/'; }

bool is_folder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Each missing folder on the way made private to the user, as the cache
// home is meant to be; Xlib refuses a folder others may write to.
bool make_folders(const std::string& path) {
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return is_folder(path);
    }
}

}  // namespace

std::optional<std::string> compose_cache_folder(const ComposeCacheSetting& setting) {
    if (setting.compose_cache || setting.own_cache_exists || setting.user == 0) return std::nullopt;
    std::string base;
    if (absolute(setting.cache_home)) base = setting.cache_home;
    else if (absolute(setting.home)) base = std::string(setting.home) + "/.cache";
    else return std::nullopt;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/" + desktop_app_id + "/compose";
}

void use_compose_cache() {
    const char* home = std::getenv("HOME");
    const ComposeCacheSetting setting{std::getenv("XCOMPOSECACHE"), std::getenv("XDG_CACHE_HOME"), home,
                                      absolute(home) && is_folder(std::string(home) + "/.compose-cache"),
                                      geteuid()};
    if (const auto folder = compose_cache_folder(setting); folder && make_folders(*folder))
        setenv("XCOMPOSECACHE", folder->c_str(), 0);
}

}  // namespace platform
