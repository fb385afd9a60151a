// A temporary program folder holding companion libraries copied from the
// build, so tests that load them (and write the trace log) never share a
// folder. It is the program folder while it lives, and the companion
// libraries are bound afresh from it: whatever an earlier test bound is let go.
#pragma once

#include "companion/loader/companion_library.h"
#include "platform/program_path.h"
#include "platform/worker_thread.h"
#include "temp_folder.h"

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <utility>

class CompanionFolder {
public:
    // (path in the build, path in the folder) pairs, both relative.
    using Copy = std::pair<std::filesystem::path, std::filesystem::path>;

    CompanionFolder(const std::filesystem::path& source_folder, std::initializer_list<Copy> copies) {
        for (const auto& [from, to] : copies) {
            std::filesystem::create_directories((path() / to).parent_path());
            std::filesystem::copy_file(source_folder / from, path() / to);
        }
        std::filesystem::create_directories(path() / "BIN/config");
        unbind_companion_libraries();
        platform::set_program_folder(path());
    }
    ~CompanionFolder() {
        // A library's workers finish before it is let go.
        platform::wait_for_detached_threads(std::chrono::seconds(60));
        unbind_companion_libraries();
        platform::set_program_folder({});
    }

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    TempFolder folder_;
};

inline std::filesystem::path built_program_folder() { return PLAYER_PROGRAM_DIR; }
inline std::filesystem::path fake_companions_folder() {
    return std::filesystem::path(PLAYER_PROGRAM_DIR) / "../tests/fake_companions";
}
