// The pure pieces of the choosers: what the portal and zenity are given and
// how their answers are read. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/file_chooser.h"

namespace platform {

enum class ChooserKind { Folder, Files };

// A pattern in the cases a case-sensitive chooser needs: "*.mp3" gives
// "*.mp3" and "*.MP3"; a pattern without letters stays single.
std::vector<std::string> pattern_in_both_cases(std::string_view pattern);

// The bytes a "file://" URI names, percent escapes decoded; nullopt for
// another scheme or a broken escape.
std::optional<std::string> path_of_file_uri(std::string_view uri);

// zenity's arguments after the program name.
std::vector<std::string> zenity_arguments(ChooserKind kind, const ChooserRequest& request);
// The environment ("NAME=value" entries) a chooser runs in: the caller's,
// with LC_ALL=C.UTF-8 when its locale (LC_ALL, else LC_CTYPE, else LANG) does
// not use UTF-8, so names beyond ASCII come back as the file system holds them.
std::vector<std::string> chooser_environment(const std::vector<std::string>& environment);
// zenity's standard output as paths: one line end taken off, then split at
// "//", which no canonical absolute path holds (a name may hold a line break).
std::vector<std::string> split_zenity_output(std::string_view output);

// The portal's request path for a sender's unique name (":1.42") and token.
std::string portal_request_path(std::string_view unique_name, std::string_view token);

}  // namespace platform
