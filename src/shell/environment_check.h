// The environment check at start: required files, working folders, the
// trace log's install line and the default settings files. The
// single-instance guard runs earlier, before the toolkit starts
// (single_instance.h). Paths are the system's, relative to the program
// folder ("\BIN\res"). UI thread, at start-up.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <string_view>

struct RequiredFile {
    std::string_view path;          // relative to the program folder
    std::string_view message_utf8;  // shown when it is missing, followed by the web site's address
};

// In checking order; the first missing one ends the check.
std::span<const RequiredFile> required_files();
// In creation order.
std::span<const std::string_view> working_folders();

// What the check reaches outside itself; tests pass doubles.
struct EnvironmentServices {
    // (title, message, icon, buttons) -> the answer, 1 for OK.
    std::function<int32_t(std::string_view, std::string_view, int32_t, int32_t)> show_message_box;
    std::function<void()> open_web_site;
    std::function<std::tm()> now;  // local time
};
EnvironmentServices real_environment_services();

// False when the process must end: a required file is missing (the message
// was shown, the web site opened on answer 1).
bool check_environment(const EnvironmentServices& services = real_environment_services());

// The message for a missing file: its text in GB18030, then the address.
std::string missing_file_message(const RequiredFile& file);

// True only for an existing folder (a file of that name is not one).
bool folder_exists(std::string_view path);
// Makes the folder and every missing parent; false when it cannot be made
// (a file is in the way).
bool make_folder_path(std::string_view path);
