#include "platform/program_path.h"

#include "platform/code_page.h"

#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Folder {
    std::mutex mutex;
    fs::path path;
};

Folder& folder_state() {
    static Folder f;
    return f;
}

fs::path executable_folder() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : exe.parent_path();
}

// The existing entry of `folder` spelled like `name` but for letter case;
// the exact spelling wins, then the first in name order.
std::optional<fs::path> existing_entry(const fs::path& folder, const std::string& name) {
    std::error_code error;
    if (fs::exists(folder / name, error)) return folder / name;
    std::vector<std::string> matches;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string candidate = entry.path().filename().string();
        if (equal_ignoring_ascii_case(candidate, name)) matches.push_back(candidate);
    }
    if (matches.empty()) return std::nullopt;
    return folder / *std::min_element(matches.begin(), matches.end());
}

}  // namespace

fs::path program_folder() {
    Folder& f = folder_state();
    std::lock_guard lock(f.mutex);
    if (f.path.empty()) f.path = executable_folder();
    return f.path;
}

void set_program_folder(const fs::path& folder) {
    Folder& f = folder_state();
    std::lock_guard lock(f.mutex);
    f.path = folder;
}

fs::path native_path(std::string_view system_path, MissingFolders missing) {
    // Split after converting: in GB18030 a backslash byte can be half of a character.
    std::string utf8 = gb18030_to_utf8(system_path);
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= utf8.size()) {
        size_t end = utf8.find_first_of("\\/", start);
        if (end == std::string::npos) end = utf8.size();
        std::string part = utf8.substr(start, end - start);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = end + 1;
    }

    fs::path result = program_folder();
    bool exists = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        bool is_folder = i + 1 < parts.size();
        std::optional<fs::path> found = exists ? existing_entry(result, parts[i]) : std::nullopt;
        if (found) {
            result = *found;
            continue;
        }
        exists = false;
        result /= parts[i];
        if (is_folder && missing == MissingFolders::Create) {
            std::error_code error;
            fs::create_directory(result, error);
            exists = !error;
        }
    }
    return result;
}

}  // namespace platform
