// Tests write their texts in UTF-8; the program keeps its own in GB18030.
#pragma once

#include <string>
#include <string_view>

#include "platform/code_page.h"

inline std::string gb(std::string_view utf8) { return platform::utf8_to_gb18030(utf8); }
