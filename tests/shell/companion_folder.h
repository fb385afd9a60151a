// A temporary program folder holding companion libraries copied from the
// build, so tests that load them (and write the trace log) never share a
// folder. It is the program folder while it lives.
#pragma once

#include "platform/program_path.h"
#include "temp_folder.h"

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
        platform::set_program_folder(path());
    }
    ~CompanionFolder() { platform::set_program_folder({}); }

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    TempFolder folder_;
};

inline std::filesystem::path built_program_folder() { return PLAYER_PROGRAM_DIR; }
inline std::filesystem::path fake_companions_folder() {
    return std::filesystem::path(PLAYER_PROGRAM_DIR) / "../tests/fake_companions";
}
