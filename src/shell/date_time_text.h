// A local date and time as the program writes it for people: "2026年12月12日"
// followed by "21时5分3秒", "21时5分" when the seconds are 0, "21时" when
// minutes and seconds are 0, and nothing at exactly midnight; hours 0-23.
// GB18030 bytes. Pure; any thread.
#pragma once

#include <ctime>
#include <string>

std::string date_time_text(const std::tm& local);
