// One companion library of the program folder ("\lib\VidazAvavizi.so",
// "\Player.so", "\Audio.so"): opened at the first call of one of its
// routines (RTLD_NOW | RTLD_LOCAL), each routine bound once by name. A
// missing library or routine gives a null address and one trace line per
// routine ("Companion" = "NO," + routine), never a crash. Any thread.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

class CompanionLibrary {
public:
    explicit CompanionLibrary(std::string system_path);
    CompanionLibrary(const CompanionLibrary&) = delete;
    CompanionLibrary& operator=(const CompanionLibrary&) = delete;

    // The routine's address, or null.
    void* routine(std::string_view name);

    template <class Function>
    Function bind(std::string_view name) {
        return reinterpret_cast<Function>(routine(name));
    }

    // Back to before the first call: the library is closed and its routines
    // forgotten, so the next call opens it again from the program folder of
    // that moment. Only while none of its routines, windows or workers runs.
    void unbind();

private:
    std::string system_path_;
    std::mutex mutex_;
    bool opened_ = false;
    void* handle_ = nullptr;
    std::map<std::string, void*, std::less<>> bound_;  // null once traced as missing
};

CompanionLibrary& catalogue_library();  // "\lib\VidazAvavizi.so"
CompanionLibrary& player_library();     // "\Player.so"
CompanionLibrary& audio_library();      // "\Audio.so"

// unbind() for each of the three.
void unbind_companion_libraries();
