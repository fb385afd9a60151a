#include "library/companion_answer.h"

#include "platform/code_page.h"

namespace {

// Bytes below 0x81 are one character each: the common case steps without a call.
size_t char_length(std::string_view text, size_t at) {
    return static_cast<unsigned char>(text[at]) < 0x81 ? 1 : platform::gb18030_char_length(text, at);
}

}  // namespace

std::vector<std::string_view> split_answer(std::string_view text, std::string_view separator, size_t max_pieces) {
    std::vector<std::string_view> pieces;
    if (text.empty() || max_pieces == 0) return pieces;
    if (separator.empty()) return {text};
    size_t start = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (pieces.size() == max_pieces) return pieces;
        if (text[at] == separator[0] && text.substr(at).starts_with(separator)) {
            pieces.push_back(text.substr(start, at - start));
            at += separator.size();
            start = at;
        } else {
            at += char_length(text, at);
        }
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

bool AnswerRowReader::next(std::vector<std::string_view>& fields) {
    fields.clear();
    if (at_ >= answer_.size()) return false;
    size_t field_start = at_;
    size_t at = at_;
    while (at < answer_.size()) {
        const char c = answer_[at];
        if (c == '|') {
            if (fields.size() < max_fields_) fields.push_back(answer_.substr(field_start, at - field_start));
            field_start = ++at;
        } else if (c == '\r' && at + 1 < answer_.size() && answer_[at + 1] == '\n') {
            break;
        } else {
            at += char_length(answer_, at);
        }
    }
    if (at > field_start && fields.size() < max_fields_) fields.push_back(answer_.substr(field_start, at - field_start));
    at_ = at + 2;  // past the row break; past the end after the last row
    return true;
}

size_t AnswerRowReader::rows_with_fields(size_t fields, size_t most) const {
    AnswerRowReader rest = *this;
    std::vector<std::string_view> row;
    size_t count = 0;
    while (count < most && rest.next(row))
        if (row.size() >= fields) ++count;
    return count;
}

std::vector<std::vector<std::string_view>> answer_rows(std::string_view answer) {
    std::vector<std::vector<std::string_view>> rows;
    AnswerRowReader reader(answer);
    std::vector<std::string_view> fields;
    while (reader.next(fields)) rows.push_back(fields);
    return rows;
}

bool absent_field(std::string_view field) { return field == "0"; }
