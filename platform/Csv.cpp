/*
 * Turns texts into CSV cells and joins finished cells into rows; csvRow quotes nothing, so a text
 * must first pass through csvText with the same separator.
 */
#include "platform/Csv.h"

namespace znannia {

std::string csvText(std::string_view utf8, char separator) {
    std::string cell(utf8);
    // The guard precedes the quoting and so ends up inside the quotes: =a"b becomes "'=a""b".
    if (!cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos)
        cell = "'" + cell;
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    if (cell.find_first_of(special) == std::string::npos) return cell;
    std::string quoted = "\"";
    for (char c : cell)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string csvRow(const std::vector<std::string>& cells, char separator) {
    std::string row;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) row += separator;
        row += cells[i];
    }
    return row + "\r\n";
}

} // namespace znannia
