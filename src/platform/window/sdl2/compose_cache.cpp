#include "platform/window/sdl2/compose_cache.h"

#include "platform/desktop/desktop_bus.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

bool absolute(const char* path) { return path && path[0] == '/'; }

// Private to the user: Xlib refuses a folder others may write to.
bool make_private_folder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (!error) fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
    return !error;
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
    std::error_code ignored;
    const char* home = std::getenv("HOME");
    const ComposeCacheSetting setting{std::getenv("XCOMPOSECACHE"), std::getenv("XDG_CACHE_HOME"), home,
                                      absolute(home) && fs::is_directory(std::string(home) + "/.compose-cache", ignored),
                                      geteuid()};
    if (const auto folder = compose_cache_folder(setting); folder && make_private_folder(*folder))
        setenv("XCOMPOSECACHE", folder->c_str(), 0);
}

}  // namespace platform
