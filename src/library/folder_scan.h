// What a folder scan finds, decided without the song list: the file
// patterns, the walk through a folder tree, the title and artist a file
// name gives, and a file's duration text. Pure or file-system only; any
// thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The patterns, in this order, as one text split at ",".
inline constexpr std::string_view scan_pattern_text =
    "*.mp3,*.wma,*.ape,*.ogg,*.flac,*.wav,*.mp4,*.m4a,*.mid,*.mpc,*.wave,*.cd,*.rm,*.tta,*.aiff,*.au";
std::vector<std::string> split_scan_patterns(std::string_view text = scan_pattern_text);
// "*" and "?" wildcards; letters match in either case.
bool matches_pattern(std::string_view name, std::string_view pattern);

// Texts GB18030; the path is the file system's, "/" between folders. The
// title is the file name without its extension; the
// artist is the part before the first "-" when the title splits at " - "
// into exactly two parts, else "未知歌手".
struct TitleArtist {
    std::string title;
    std::string artist;
};
TitleArtist title_and_artist(std::string_view path);

// Seconds of a file, or nullopt when it does not open as audio. Must be
// safe to call from several threads at once.
using DurationProbe = std::function<std::optional<double>(const std::filesystem::path& path)>;
// "mm:ss" of the probed length; "00:00" for a file that does not open.
std::string file_duration_text(const std::filesystem::path& path, const DurationProbe& probe);

// ---- the walk -----------------------------------------------------------------

struct WalkOptions {
    std::vector<std::string> patterns = split_scan_patterns();
    bool include_hidden = true;  // names starting with "." (files and folders, at every level)
    bool subfolders = true;
};

struct WalkedFile {
    std::filesystem::path path;  // the file system's bytes
    int32_t folder = 0;          // 1-based serial of the folder it was found in
    int32_t n = 0;               // its place among the folder's matching files, skipped ones counted
};

struct WalkSummary {
    bool root_readable = true;
    int32_t unreadable_names = 0;  // matching names that are not UTF-8, left out
};

// The entry names of a folder (without "." and ".."), or nullopt when it
// cannot be read. Tests pass their own.
using FolderLister = std::function<std::optional<std::vector<std::string>>(const std::filesystem::path& folder)>;
std::optional<std::vector<std::string>> list_folder(const std::filesystem::path& folder);

// Per folder: the matching regular files pattern by pattern, names sorted
// by bytes; then the subfolders, sorted. Links are followed, but no folder
// (device, inode) is entered twice; an unreadable subfolder is left out.
// Stops early once `stop` is set.
WalkSummary walk_folder(const std::filesystem::path& root, const WalkOptions& options,
                        const std::function<void(WalkedFile)>& on_file, const std::atomic<bool>& stop,
                        const FolderLister& lister = list_folder);
