#include "library/companion_answer.h"

#include "platform/code_page.h"

std::vector<std::string_view> split_answer(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    if (text.empty()) return pieces;
    if (separator.empty()) return {text};
    size_t start = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at).starts_with(separator)) {
            pieces.push_back(text.substr(start, at - start));
            at += separator.size();
            start = at;
        } else {
            at += platform::gb18030_char_length(text, at);
        }
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::vector<std::string_view>> answer_rows(std::string_view answer) {
    std::vector<std::vector<std::string_view>> rows;
    for (std::string_view row : split_answer(answer, "\r\n")) rows.push_back(split_answer(row, "|"));
    return rows;
}

bool absent_field(std::string_view field) { return field == "0"; }
