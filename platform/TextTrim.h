#pragma once
// Cutting blanks off the ends of a line: one rule for every reader of the program's text files.

#include <string_view>

namespace znannia {

/// The spaces and tabs around a line's text.
inline constexpr std::string_view kLineBlanks = " \t";

/// `s` without the characters of `blanks` at its start and end.
constexpr std::string_view trimmed(std::string_view s, std::string_view blanks = kLineBlanks) {
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

} // namespace znannia
