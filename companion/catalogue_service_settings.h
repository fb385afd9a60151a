// Where the catalogue stand-in finds the catalogue service: [Service] of
// VidazAvavizi.ini beside it, in the program folder's lib/. Read at every
// use, so a test or a user can point it elsewhere while the program runs.
// Header only: both the stand-in and Player.so read it, and Player.so links
// nothing of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/ini_file.h"

struct CatalogueServiceSettings {
    std::string base_url;  // without a trailing "/"; empty: no service
    long connect_timeout_ms = 2000;
    long timeout_ms = 10000;
};

// `library_folder` holds VidazAvavizi.ini; a missing file or key keeps the default.
inline CatalogueServiceSettings read_catalogue_service_settings(const std::filesystem::path& library_folder) {
    CatalogueServiceSettings settings;
    const std::string contents = platform::read_file(library_folder / "VidazAvavizi.ini").value_or("");
    const auto value = [&](const char* key) { return platform::ini_lookup(contents, "Service", key).value_or(""); };
    const auto positive_or = [](const std::string& text, long fallback) {
        char* end = nullptr;
        const long number = std::strtol(text.c_str(), &end, 10);
        return end != text.c_str() && number > 0 ? number : fallback;
    };
    settings.base_url = value("BaseUrl");
    while (settings.base_url.ends_with('/')) settings.base_url.pop_back();
    settings.connect_timeout_ms = positive_or(value("ConnectTimeoutMs"), settings.connect_timeout_ms);
    settings.timeout_ms = positive_or(value("TimeoutMs"), settings.timeout_ms);
    return settings;
}
