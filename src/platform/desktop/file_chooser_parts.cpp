#include "platform/desktop/file_chooser_parts.h"

#include "platform/code_page.h"
#include "platform/percent_encoding.h"

namespace platform {

std::vector<std::string> pattern_in_both_cases(std::string_view pattern) {
    std::string lower = ascii_lowered(pattern);
    std::string upper = ascii_uppered(pattern);
    if (lower == upper) return {lower};
    return {lower, upper};
}

std::optional<std::string> path_of_file_uri(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    if (uri.substr(0, scheme.size()) != scheme) return std::nullopt;
    std::string_view rest = uri.substr(scheme.size());
    size_t slash = rest.find('/');  // past an authority such as "localhost"
    if (slash == std::string_view::npos) return std::nullopt;
    return percent_decoded(rest.substr(slash));
}

std::vector<std::string> zenity_arguments(ChooserKind kind, const ChooserRequest& request) {
    std::vector<std::string> args{"--file-selection", "--title=" + request.title};
    if (kind == ChooserKind::Folder) {
        args.push_back("--directory");
    } else {
        args.push_back("--multiple");
        args.push_back("--separator=//");
        for (const FileFilter& filter : request.filters) {
            std::string line = filter.name + " |";
            for (const std::string& pattern : filter.patterns)
                for (const std::string& variant : pattern_in_both_cases(pattern)) line += " " + variant;
            args.push_back("--file-filter=" + line);
        }
    }
    if (!request.initial_folder.empty()) {
        std::string folder = request.initial_folder.string();
        if (folder.back() != '/') folder += '/';
        args.push_back("--filename=" + folder);
    }
    if (request.parent_x11_window != 0) {
        args.push_back("--modal");
        args.push_back("--attach=" + std::to_string(request.parent_x11_window));
    }
    return args;
}

std::vector<std::string> chooser_environment(const std::vector<std::string>& environment) {
    auto value_of = [&](std::string_view name) -> std::string {
        for (const std::string& entry : environment)
            if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
                return entry.substr(name.size() + 1);
        return {};
    };
    std::string locale = value_of("LC_ALL");
    if (locale.empty()) locale = value_of("LC_CTYPE");
    if (locale.empty()) locale = value_of("LANG");
    const std::string lower = ascii_lowered(locale);
    if (lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos) return environment;
    std::vector<std::string> changed;
    for (const std::string& entry : environment)
        if (!entry.starts_with("LC_ALL=")) changed.push_back(entry);
    changed.push_back("LC_ALL=C.UTF-8");
    return changed;
}

std::vector<std::string> split_zenity_output(std::string_view output) {
    if (!output.empty() && output.back() == '\n') output.remove_suffix(1);
    std::vector<std::string> paths;
    while (!output.empty()) {
        size_t cut = output.find("//");
        paths.emplace_back(output.substr(0, cut));
        if (cut == std::string_view::npos) break;
        output.remove_prefix(cut + 2);
    }
    return paths;
}

std::string portal_request_path(std::string_view unique_name, std::string_view token) {
    std::string sender(unique_name.substr(unique_name.starts_with(':') ? 1 : 0));
    for (char& c : sender)
        if (c == '.') c = '_';
    return "/org/freedesktop/portal/desktop/request/" + sender + "/" + std::string(token);
}

}  // namespace platform
