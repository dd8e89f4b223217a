#pragma once
// A table for a teacher's spreadsheet and its two files: CSV as spreadsheets in a Ukrainian locale
// open it (UTF-8 with a byte-order mark, ";" between cells, CR LF line ends) and XLSX, written
// with libxlsxwriter. Texts are UTF-8. A text cell that a spreadsheet would take for a formula is
// written in the CSV with a leading "'", so a pupil's name or answer can never run anything; the
// XLSX holds every text as a string cell, which no spreadsheet evaluates.
#include "platform/DataFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace znannia::tool {

/// One cell: a number, or a text (empty for a blank cell).
struct SheetCell {
    std::string text;
    std::optional<double> number;

    SheetCell() = default;
    SheetCell(std::string t) : text(std::move(t)) {}
    SheetCell(const char* t) : text(t) {}
    static SheetCell of(double value) {
        SheetCell c;
        c.number = value;
        return c;
    }
};

struct Sheet {
    std::string name; // the worksheet's name in the XLSX (at most 31 characters)
    std::vector<std::string> header;
    std::vector<std::vector<SheetCell>> rows;
};

/// The whole CSV: the byte-order mark, the header row, then the rows.
std::string sheetCsv(const Sheet& sheet);

/// Writes the sheet as an XLSX workbook (a bold, frozen header row). The workbook is written to a
/// temporary file beside `path` that then replaces it, so a failure leaves any previous file.
FileOutcome writeSheetXlsx(const Sheet& sheet, const std::filesystem::path& path);

} // namespace znannia::tool
