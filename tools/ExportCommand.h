#pragma once
// znannia-tool export TESTDIR [--xlsx FILE]: the stored runs of a test as a teacher's spreadsheet,
// one row per interactive result file: file, pupil, class, date, time, mode, grade on the test's
// scale, percent, time used, then per task the points gained and the answer in words. CSV on the
// standard output, or an XLSX workbook.
#include "Spreadsheet.h"

#include <filesystem>
#include <string>
#include <vector>

namespace znannia::tool {

struct ExportReport {
    std::string error; // UTF-8: why the test cannot be exported; empty when it was
    Sheet sheet;
    std::vector<std::string> problems; // UTF-8: stored runs that could not be read (whole)
};

/// The table of the stored runs of the test in the folder, oldest run first.
ExportReport exportTestFolder(const std::filesystem::path& testFolder);

/// "dd.mm.yy" with the year in four digits ("05.09.2024"); other texts as they are.
std::string fourDigitYear(const std::string& date);

/// Seconds as "mm:ss" (minutes beyond 99 as they are).
std::string minutesAndSeconds(int seconds);

int exportCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
