// Splitting the companion library's text answers: rows at "\r\n", fields at
// "|", "0" in a field for an absent value. Separators are matched only at
// GB18030 character boundaries: 0x7C is a legal trail byte ("東" is 96 7C),
// so a lead byte before "|" forms one character with it and nothing is cut
// there. Every answer of every routine goes through these. Pure; any thread.
#pragma once

#include "platform/memory_pages.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

inline constexpr size_t no_limit = std::numeric_limits<size_t>::max();

// The pieces of `text` between separators: an empty text gives none, two
// separators in a row an empty piece, and an empty last piece (a text ending
// with the separator) is dropped. The pieces point into `text`. Only the
// first `max_pieces` are taken; the text after them is not looked at.
std::vector<std::string_view> split_answer(std::string_view text, std::string_view separator,
                                           size_t max_pieces = no_limit);

// Reads an answer's rows one at a time, each split into its fields, in one
// pass and without keeping the rows: the fields are those split_answer gives
// for each piece of split_answer(answer, "\r\n") split at "|". A row's
// fields after its first `max_fields` are stepped over, not kept: a row of
// millions of "|" costs no list of millions of pieces.
class AnswerRowReader {
public:
    explicit AnswerRowReader(std::string_view answer, size_t max_fields = no_limit)
        : answer_(answer), max_fields_(max_fields) {}
    // Replaces `fields` with the next row's; false after the last row.
    bool next(std::vector<std::string_view>& fields);
    // How many of the rows still to come have at least `fields` fields,
    // counting no further than `most`.
    size_t rows_with_fields(size_t fields, size_t most = no_limit) const;

private:
    std::string_view answer_;
    size_t max_fields_ = no_limit;
    size_t at_ = 0;
};

// The answer's rows, each split into its fields.
std::vector<std::vector<std::string_view>> answer_rows(std::string_view answer);

// The rows of `answer` through `map` (its fields to an optional item), in
// the answer's order, until `max_items` are taken; the rows `map` refuses
// are left out and the rows after the last one taken are not read.
// `fields_needed` is the fewest fields of a row `map` takes and the most it
// is shown: the list is sized for the rows it will hold beforehand, and its
// memory backed in one go, as filling a large fresh list page by page costs
// more than the mapping itself.
template <class Map>
auto map_answer_rows(std::string_view answer, size_t fields_needed, size_t max_items, Map map) {
    using Item = typename std::invoke_result_t<Map&, const std::vector<std::string_view>&>::value_type;
    std::vector<Item> items;
    AnswerRowReader reader(answer, fields_needed);
    items.reserve(reader.rows_with_fields(fields_needed, max_items));
    platform::back_pages_now(items.data(), items.capacity() * sizeof(Item));
    std::vector<std::string_view> fields;
    while (items.size() < max_items && reader.next(fields))
        if (std::optional<Item> item = map(fields)) items.push_back(std::move(*item));
    return items;
}

// "0" stands for a value the catalogue does not have.
bool absent_field(std::string_view field);
