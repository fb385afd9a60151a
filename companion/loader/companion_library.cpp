#include "companion/loader/companion_library.h"

#include "framework/settings.h"
#include "platform/program_path.h"

#include <dlfcn.h>

CompanionLibrary::CompanionLibrary(std::string system_path) : system_path_(std::move(system_path)) {}

void* CompanionLibrary::routine(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto found = bound_.find(name); found != bound_.end()) return found->second;
    if (!opened_) {
        opened_ = true;
        handle_ = dlopen(platform::native_path(system_path_).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    void* address = handle_ ? dlsym(handle_, std::string(name).c_str()) : nullptr;
    bound_.emplace(std::string(name), address);
    if (!address) write_trace("Companion", "NO," + std::string(name));
    return address;
}

void CompanionLibrary::unbind() {
    std::lock_guard lock(mutex_);
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
    opened_ = false;
    bound_.clear();
}

CompanionLibrary& catalogue_library() {
    static CompanionLibrary library("\\lib\\VidazAvavizi.so");
    return library;
}

CompanionLibrary& player_library() {
    static CompanionLibrary library("\\Player.so");
    return library;
}

CompanionLibrary& audio_library() {
    static CompanionLibrary library("\\Audio.so");
    return library;
}

void unbind_companion_libraries() {
    for (CompanionLibrary* library : {&catalogue_library(), &player_library(), &audio_library()}) library->unbind();
}
