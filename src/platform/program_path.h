// The program folder and the system's relative paths inside it.
// Thread-safe.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The folder of the running executable (set_program_folder overrides it, for tests).
std::filesystem::path program_folder();
void set_program_folder(const std::filesystem::path& folder);

enum class MissingFolders { Keep, Create };

// Turns a system path relative to the program folder ("\Bin\config\Setting.ini",
// GB18030 bytes) into a real path: "\" becomes "/", the text becomes UTF-8, and
// each folder name matches an existing folder case-insensitively, so "\Bin" and
// "\BIN" are one folder. Missing folders are made with the spelling given when
// asked. The last component is matched the same way when it exists.
std::filesystem::path native_path(std::string_view system_path, MissingFolders missing = MissingFolders::Keep);

}  // namespace platform
