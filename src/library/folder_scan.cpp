#include "library/folder_scan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "framework/mmss.h"
#include "framework/settings.h"
#include "platform/code_page.h"
#include "library/song_record.h"

namespace {

bool glob(std::string_view name, std::string_view pattern) {
    // Iterative "*" matching with one remembered star.
    size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || platform::ascii_lower(pattern[p]) == platform::ascii_lower(name[n]))) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

namespace {

bool is_hidden(std::string_view name) { return !name.empty() && name[0] == '.'; }

using FolderKey = std::pair<dev_t, ino_t>;

class Walker {
public:
    Walker(const WalkOptions& options, const std::function<void(WalkedFile)>& on_file, const std::atomic<bool>& stop,
           const FolderLister& lister)
        : options_(options), on_file_(on_file), stop_(stop), lister_(lister) {}

    // False when the folder could not be read.
    bool walk(const std::filesystem::path& folder) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
        if (!entered_.insert({info.st_dev, info.st_ino}).second) return true;
        std::optional<std::vector<std::string>> names = lister_(folder);
        if (!names) return false;
        std::sort(names->begin(), names->end());  // std::string compares by bytes (as unsigned char)
        int32_t serial = ++folders_;

        std::vector<std::string> subfolders;
        std::vector<std::pair<std::string, bool>> files;  // name, regular
        for (const std::string& name : *names) {
            if (name == "." || name == "..") continue;
            struct stat entry {};
            bool found = ::stat((folder / name).c_str(), &entry) == 0;
            if (found && S_ISDIR(entry.st_mode)) {
                subfolders.push_back(name);
            } else {
                files.emplace_back(name, found && S_ISREG(entry.st_mode));
            }
        }

        int32_t n = 0;
        std::vector<bool> taken(files.size(), false);
        for (const std::string& pattern : options_.patterns) {
            for (size_t i = 0; i < files.size(); ++i) {
                if (stop_) return true;
                const auto& [name, regular] = files[i];
                if (taken[i] || !regular || !glob(name, pattern)) continue;
                taken[i] = true;
                ++n;
                if (!options_.include_hidden && is_hidden(name)) continue;
                if (!platform::is_valid_utf8((folder / name).native())) {
                    ++summary_.unreadable_names;
                    continue;
                }
                on_file_({folder / name, serial, n});
            }
        }
        if (!options_.subfolders) return true;
        for (const std::string& name : subfolders) {
            if (stop_) return true;
            if (!options_.include_hidden && is_hidden(name)) continue;
            walk(folder / name);  // an unreadable subfolder is left out
        }
        return true;
    }

    WalkSummary summary() const { return summary_; }

private:
    const WalkOptions& options_;
    const std::function<void(WalkedFile)>& on_file_;
    const std::atomic<bool>& stop_;
    const FolderLister& lister_;
    std::set<FolderKey> entered_;
    int32_t folders_ = 0;
    WalkSummary summary_;
};

}  // namespace

std::vector<std::string> split_scan_patterns(std::string_view text) {
    std::vector<std::string> patterns;
    while (!text.empty()) {
        size_t comma = text.find(',');
        patterns.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return patterns;
}

bool matches_pattern(std::string_view name, std::string_view pattern) { return glob(name, pattern); }

TitleArtist title_and_artist(std::string_view path) {
    TitleArtist result;
    // A file-system path: "/" alone separates folders, and "\" is a letter of
    // the name. "/" is never a GB18030 trail byte, so a byte search holds.
    const size_t slash = path.rfind('/');
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    std::string stem = strip_extension(name);
    result.title = name.find('.') == std::string::npos ? name : stem;
    // " " and "-" are never trail bytes of GB18030, so plain byte searches hold.
    const std::string& title = result.title;
    size_t first = title.find(" - ");
    bool two_parts = first != std::string::npos && title.find(" - ", first + 3) == std::string::npos;
    result.artist = two_parts ? title.substr(0, title.find('-')) : unknown_artist;
    return result;
}

std::string file_duration_text(const std::filesystem::path& path, const DurationProbe& probe) {
    std::optional<double> seconds = probe ? probe(path) : std::nullopt;
    return format_mmss(seconds.value_or(0.0));
}

std::optional<std::vector<std::string>> list_folder(const std::filesystem::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

WalkSummary walk_folder(const std::filesystem::path& root, const WalkOptions& options,
                        const std::function<void(WalkedFile)>& on_file, const std::atomic<bool>& stop,
                        const FolderLister& lister) {
    Walker walker(options, on_file, stop, lister);
    bool readable = walker.walk(root);
    WalkSummary summary = walker.summary();
    summary.root_readable = readable;
    return summary;
}
