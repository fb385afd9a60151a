#include "library/scan_texts.h"

#include "platform/code_page.h"

namespace {

std::string not_added_part(int32_t failed) {
    return failed > 0
               ? platform::utf8_to_gb18030("，") + std::to_string(failed) + platform::utf8_to_gb18030("首无法添加")
               : std::string();
}

std::string added_and_filtered(const AddCounts& counts) {
    return platform::utf8_to_gb18030("共添加") + std::to_string(counts.added) + platform::utf8_to_gb18030("首，过滤") +
           std::to_string(counts.duplicates) + platform::utf8_to_gb18030("首重复") + not_added_part(counts.failed) +
           platform::utf8_to_gb18030("。");
}

// Splits at an ASCII separator that is never a GB18030 trail byte match.
std::vector<std::string> split_ascii(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = platform::find_ascii(text, separator, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

std::string scan_summary_text(const AddCounts& counts) {
    return platform::utf8_to_gb18030("扫描完成，") + added_and_filtered(counts);
}

std::string unreadable_folder_text(std::string_view folder) {
    return platform::utf8_to_gb18030("无法读取：") + std::string(folder);
}

std::optional<BalloonText> add_files_balloon(const AddCounts& counts) {
    if (counts.duplicates > 0)
        return BalloonText{platform::utf8_to_gb18030("过滤重复歌曲！"),
                           platform::utf8_to_gb18030("发现重复曲目，") + added_and_filtered(counts), 1};
    if (counts.failed > 0)
        return BalloonText{platform::utf8_to_gb18030("添加歌曲"),
                           platform::utf8_to_gb18030("共添加") + std::to_string(counts.added) +
                               platform::utf8_to_gb18030("首") + not_added_part(counts.failed) +
                               platform::utf8_to_gb18030("。"),
                           3};
    return std::nullopt;
}

std::string add_files_filter_text() {
    return platform::utf8_to_gb18030(
        "所有音频文件|*.mp3;*.wma;*.ape;*.ogg;*.flac;*.wav;*.mp4;*.m4a;*.mid;*.mpc;*.wave;*.cd;*.rm;*.tta;*.aiff;"
        "*.au|MP3文件|*.mp3|WMA文件|*.wma|APE文件|*.ape|OGG文件|*.ogg|FLAC文件|*.flac|WAV文件|*.wav|M4A文件|*.m4a|"
        "所有文件|*.*");
}

std::vector<platform::FileFilter> parse_file_filter(std::string_view filter) {
    std::vector<std::string> parts = split_ascii(filter, '|');
    std::vector<platform::FileFilter> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        platform::FileFilter line{platform::gb18030_to_utf8(parts[i]), {}};
        for (const std::string& pattern : split_ascii(parts[i + 1], ';')) {
            if (pattern.empty()) continue;
            // "*.*" means every file; as a glob it would hide the names without a dot.
            line.patterns.push_back(pattern == "*.*" ? "*" : platform::gb18030_to_utf8(pattern));
        }
        filters.push_back(std::move(line));
    }
    return filters;
}
