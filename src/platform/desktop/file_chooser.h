// The desktop's folder and file choosers: the XDG desktop portal's
// FileChooser over the session bus first, zenity when no portal answers. The
// program has no chooser of its own; with neither, the answer says so and
// the caller tells the user.
//
// Both wait in a nested loop of the window system (or, before it runs, in a
// loop of their own), so playing, painting and timers go on meanwhile.
// Paths come back as the file system's bytes. UI thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class DesktopBus;

// One line of a chooser's filter list; texts UTF-8, patterns like "*.mp3"
// (matched in both cases).
struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
};

struct ChooserRequest {
    std::string title;                     // UTF-8
    std::filesystem::path initial_folder;  // empty: where the chooser likes
    std::vector<FileFilter> filters;       // file choosers only
    uint64_t parent_x11_window = 0;        // the chooser stays above it; 0 for none
};

enum class ChooserResult { Chosen, Cancelled, Failed, NoChooser };

struct ChooserAnswer {
    ChooserResult result = ChooserResult::Cancelled;
    std::vector<std::string> paths;  // Chosen only
};

// Where the choosers are looked for. The defaults are the session bus and
// "zenity" on PATH; tests point them at fakes.
struct ChooserPlaces {
    std::shared_ptr<DesktopBus> bus;  // null: session_bus()
    bool use_portal = true;
    std::string zenity = "zenity";
};

ChooserAnswer choose_folder(const ChooserRequest& request, const ChooserPlaces& places = {});
// Several files at once.
ChooserAnswer choose_files(const ChooserRequest& request, const ChooserPlaces& places = {});

}  // namespace platform
