// The system's path texts (GB18030, "\" separators) as real paths: a text
// that starts with "\" lies in the program folder (platform::native_path);
// any other is taken as it stands, its "\" turned into "/" and doubled
// separators collapsed. Any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path system_path_to_native(std::string_view path);
// The other way: a real path as the system's text, its UTF-8 turned into
// GB18030 and its "/" kept, for the calls that take the system's texts.
std::string native_to_system_path(const std::filesystem::path& path);
// The program folder as the system's text.
std::string program_folder_text();
