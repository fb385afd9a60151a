#include "online/replace_pairs.h"

#include "platform/code_page.h"

namespace {

std::string replace_one(std::string_view text, const TextPair& pair, const ReplaceOptions& options) {
    size_t at = 0;
    for (int32_t character = 1; character < options.start && at < text.size(); ++character)
        at += platform::gb18030_char_length(text, at);
    if (pair.find.empty() || options.max_count == 0) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;  // text[0, copied) is in `out`
    int32_t replaced = 0;
    const char first = platform::ascii_lower(pair.find[0]);  // folding leaves lead bytes alone
    while (at < text.size()) {
        if (platform::ascii_lower(text[at]) == first &&
            platform::gb18030_matches_at(text, at, pair.find, !options.case_sensitive)) {
            out.append(text.substr(copied, at - copied)).append(pair.replacement);
            at += pair.find.size();
            copied = at;
            if (++replaced == options.max_count) break;
            continue;
        }
        at += platform::gb18030_char_length(text, at);
    }
    return out.append(text.substr(copied));
}

}  // namespace

std::string replace_pairs(std::string_view text, std::span<const TextPair> pairs, ReplaceOptions options) {
    std::string result(text);
    for (const TextPair& pair : pairs) result = replace_one(result, pair, options);
    return result;
}
