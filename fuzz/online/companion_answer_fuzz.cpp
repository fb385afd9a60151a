// Companion answers come from outside: splitting any bytes must stay in
// bounds, and joining the pieces again must give back the answer (less a
// last separator); the one-pass row reader must give the fields of rows
// split first and fields after. Removing highlight tags must never grow a text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "library/companion_answer.h"
#include "online/replace_pairs.h"

namespace {

void check_split(std::string_view text, std::string_view separator) {
    std::string joined;
    const auto pieces = split_answer(text, separator);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].data() < text.data() || pieces[i].data() + pieces[i].size() > text.data() + text.size())
            std::abort();
        if (i > 0) joined += separator;
        joined += pieces[i];
    }
    if (!text.starts_with(joined)) std::abort();
    const size_t rest = text.size() - joined.size();
    if (rest != 0 && rest != separator.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_split(text, "\r\n");
    check_split(text, "|");
    size_t fields = 0;
    const auto rows = answer_rows(text);
    const auto row_texts = split_answer(text, "\r\n");
    if (rows.size() != row_texts.size() || AnswerRowReader(text).rows_with_fields(0) != rows.size()) std::abort();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] != split_answer(row_texts[i], "|")) std::abort();
        fields += rows[i].size();
    }
    if (fields > size + 1) std::abort();
    const TextPair tags[] = {{"<em>", ""}, {"</em>", ""}};
    if (replace_pairs(text, tags).size() > size) std::abort();
    return 0;
}
