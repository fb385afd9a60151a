// Settings files, the trace log and small text utilities shared by every
// subsystem. Texts are the system's byte texts (GB18030); path scans treat a
// multi-byte character as one unit and accept "\" or "/" as separators.
// Nothing is cached: each read goes to the file, each write is made at once
// (atomically). Safe on any thread.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// "\Bin\config\Setting.ini": the value, or nothing when the file, section or
// key is missing, so a caller can tell an absent key (its default applies)
// from one stored empty or "0" (which keeps what it says).
std::optional<std::string> read_setting(std::string_view section, std::string_view key);
std::string read_setting(std::string_view section, std::string_view key, std::string_view fallback);

// An empty value is written as the key with an empty value, never deleted.
// False when the file cannot be written (a missing folder is not created).
bool write_setting(std::string_view section, std::string_view key, std::string_view value);
bool write_eq_setting(std::string_view section, std::string_view key, std::string_view value);  // "\Bin\config\EQ.ini"
std::optional<std::string> read_eq_setting(std::string_view section, std::string_view key);

// Section [BUG] of "\BIN\config\BUG.log": key = status + "—" + time_hhmm(),
// or, with `up`, key "up" = the tick count as a signed decimal.
void write_trace(std::string_view key, std::string_view status, bool up = false);

// "hh:mm" on the 12-hour clock without a morning or afternoon marker.
std::string time_hhmm();
std::string time_hhmm_of(const std::tm& local);

std::string strip_extension(std::string_view path);
std::string file_name_of(std::string_view path);
// Modes: 1 name without extension, 2 file name, 3 extension, 4 folder,
// 5 containing folder's name, 6 extension of a web address; others empty.
std::string path_part(std::string_view path, int mode);

// Runs `work` on its own detached thread; false when none could be started.
bool start_worker_thread(std::function<void()> work);

// How long ago `date` was, compared field by field with `now` (local time):
// "2年前", "3个月前", "前天", "昨天", "5天前", "4小时前", "10分钟前", "30秒前",
// "刚刚" or "很久前".
std::string format_time_ago(const std::tm& date);
std::string format_time_ago(const std::tm& date, const std::tm& now);
