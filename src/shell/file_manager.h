// Showing a file in the desktop's file manager: the FileManager1 service's
// ShowItems on the session bus selects it in its folder; without an answer
// the folder itself is opened. Nothing goes through a shell. UI thread.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

// "file://" and the path's bytes, every byte outside the unreserved set and
// "/" written as %XX.
std::string file_uri(const std::filesystem::path& file);

// org.freedesktop.FileManager1.ShowItems([uri], "") on the session bus,
// bounded by the bus's call timeout; false without a successful answer.
bool show_items_over_bus(const std::string& uri);

struct FileManagerCalls {
    std::function<bool(const std::string& uri)> show_items;
    std::function<bool(const std::string& folder)> open_folder;  // UTF-8 path
};
// ShowItems with the file's URI, else the file's folder opened; false when neither was handed on.
bool show_in_file_manager(const std::filesystem::path& file, const FileManagerCalls& calls);
