// The system's path texts (GB18030, "\" separators) as real paths: a text
// that starts with "\" lies in the program folder (platform::native_path);
// any other is taken as it stands, its "\" turned into "/" and doubled
// separators collapsed. Any thread.
#pragma once

#include <filesystem>
#include <string_view>

std::filesystem::path system_path_to_native(std::string_view path);
