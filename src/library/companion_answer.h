// Splitting the companion library's text answers: rows at "\r\n", fields at
// "|", "0" in a field for an absent value. Separators are matched only at
// GB18030 character boundaries: 0x7C is a legal trail byte ("東" is 96 7C),
// so a lead byte before "|" forms one character with it and nothing is cut
// there. Every answer of every routine goes through these. Pure; any thread.
#pragma once

#include <string_view>
#include <vector>

// The pieces of `text` between separators: an empty text gives none, two
// separators in a row an empty piece, and an empty last piece (a text ending
// with the separator) is dropped. The pieces point into `text`.
std::vector<std::string_view> split_answer(std::string_view text, std::string_view separator);

// The answer's rows, each split into its fields.
std::vector<std::vector<std::string_view>> answer_rows(std::string_view answer);

// "0" stands for a value the catalogue does not have.
bool absent_field(std::string_view field);
