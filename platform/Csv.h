#pragma once
// Rows of a spreadsheet file (CSV) from UTF-8 texts, as the tools and the teacher's console export
// them. A text a spreadsheet would take for a formula (one starting with "=", "+", "-", "@", a tab
// or CR) is written with a leading "'", so a pupil's name cannot run anything.
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

/// One text cell: guarded against formulas, and quoted when it holds the separator, a double
/// quote or a line end.
std::string csvText(std::string_view utf8, char separator = ',');

/// The cells (each already a cell's text) joined by the separator, ended with CR LF.
std::string csvRow(const std::vector<std::string>& cells, char separator = ',');

} // namespace znannia
