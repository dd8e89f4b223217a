/*
 * Turns numbers into Ukrainian text and lays rows of UTF-8 cells out in columns. Rendering takes
 * two passes over the stored rows, first measuring, then padding, and both count characters the
 * same way.
 */
#include "TextTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace znannia::tool {

std::size_t characterCount(const std::string& utf8) {
    // Bytes of the form 10xxxxxx continue a character, so only first bytes count: "бал" is 6 bytes
    // but 3 characters.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string countedNoun(int n, const char* one, const char* few, const char* many) {
    const int last = n % 10, lastTwo = n % 100;
    // 11 to 14 take `many` despite their last digit: 21 gives `one`, 11 and 12 `many`, 22 `few`.
    const char* word = last == 1 && lastTwo != 11                                 ? one
                       : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? few
                                                                                  : many;
    return std::to_string(n) + " " + word;
}

std::string decimalText(double value, int places) {
    const double unit = std::pow(10.0, places);
    if (std::round(value * unit) == 0) value = 0; // no "-0,00"
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    std::string out = text;
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

std::string TextTable::render() const {
    std::vector<std::size_t> widths;
    for (const auto& row : m_rows) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], characterCount(row[c]));
    }
    std::string out;
    for (const auto& row : m_rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Cannot underflow, as the first pass made the width at least this cell's count. Rows
            // may differ in length.
            const std::string pad(widths[c] - characterCount(row[c]), ' ');
            // Columns past the end of `m_right` align left.
            const bool right = c < m_right.size() && m_right[c];
            if (c > 0) line += "  ";
            line += right ? pad + row[c] : row[c] + pad;
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    return out;
}

} // namespace znannia::tool
