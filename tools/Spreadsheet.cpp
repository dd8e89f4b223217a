/*
 * Turns one in-memory table into CSV text or into an XLSX workbook on disk. The CSV side builds a
 * single string and leaves saving it to the caller. The XLSX side does its own file work: it fills
 * a workbook under a hidden temporary name, closes it, syncs it and renames it over the target.
 * Both write the header first and then the rows, and both let a cell's number win over its text.
 */
#include "Spreadsheet.h"

#include "platform/Csv.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace znannia::tool {
namespace {

constexpr char kDelimiter = ';';
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr double kColumnWidth = 14;
constexpr double kWideColumnWidth = 30;

// Whole values below 1e15 in size print without a decimal point, others with four significant
// digits: 12 gives "12", 66.6667 gives "66.67" and 12345.6 gives "1.235e+04".
std::string numberText(double value) {
    char text[32];
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

} // namespace

std::string sheetCsv(const Sheet& sheet) {
    std::string out = kByteOrderMark;
    const auto row = [&](const std::vector<SheetCell>& cells) {
        std::vector<std::string> texts;
        for (const SheetCell& c : cells)
            texts.push_back(c.number ? numberText(*c.number) : csvText(c.text, kDelimiter));
        out += csvRow(texts, kDelimiter);
    };
    // Header strings become text cells here, so they get the same escaping as the texts in the
    // rows.
    row(std::vector<SheetCell>(sheet.header.begin(), sheet.header.end()));
    for (const auto& cells : sheet.rows)
        row(cells);
    return out;
}

FileOutcome writeSheetXlsx(const Sheet& sheet, const std::filesystem::path& path) {
    // The process id keeps two processes that write the same path off each other's temporary file.
    // Staying in the target's folder keeps the rename within one file system.
    const std::filesystem::path temporary =
        path.parent_path() / ("." + path.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
    lxw_workbook* book = workbook_new(temporary.string().c_str());
    if (!book) return FileOutcome::failure("не вдається створити " + temporary.string());
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.empty() ? nullptr : sheet.name.c_str());
    if (!ws) ws = workbook_add_worksheet(book, nullptr); // a name the format does not take
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (std::size_t c = 0; c < sheet.header.size(); ++c) {
        worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), sheet.header[c].c_str(), bold);
        const bool wide = sheet.header[c].find("відповідь") != std::string::npos ||
                          sheet.header[c].find("Учень") != std::string::npos;
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             wide ? kWideColumnWidth : kColumnWidth, nullptr);
    }
    worksheet_freeze_panes(ws, 1, 0);
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        // Row 0 holds the header, so data row r lands in worksheet row r + 1.
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
            const SheetCell& cell = sheet.rows[r][c];
            const auto col = static_cast<lxw_col_t>(c);
            if (cell.number)
                worksheet_write_number(ws, row, col, *cell.number, nullptr);
            else if (!cell.text.empty())
                worksheet_write_string(ws, row, col, cell.text.c_str(), nullptr);
        }
    }
    // Closing assembles and writes the file and frees the workbook, so `book`, `ws` and `bold`
    // must not be used after it.
    const lxw_error closed = workbook_close(book);
    std::error_code ec;
    if (closed != LXW_NO_ERROR) {
        std::filesystem::remove(temporary, ec);
        return FileOutcome::failure(std::string("не вдається записати XLSX: ") + lxw_strerror(closed));
    }
    // The workbook reaches the disk before it takes the old file's place.
    if (const int fd = ::open(temporary.c_str(), O_RDONLY); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return FileOutcome::failure("не вдається записати " + path.string() + ": " + ec.message());
    }
    return {};
}

} // namespace znannia::tool
