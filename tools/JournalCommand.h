#pragma once
// znannia-tool journal FILE|REZULT [--csv] [--xlsx OUT]: decodes a general result file
// REZULT/<name>.Db (the shift undone with the installation's constant), or every one of a REZULT
// folder merged, into one JSON object per run — or, with --csv or --xlsx, into a teacher's
// gradebook: one row per run with the grade on the test's scale.
#include "Json.h"
#include "Spreadsheet.h"

#include "content/TaskTable.h"
#include "results/GeneralResultFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace znannia::tool {

/// One general result file read.
struct JournalFile {
    std::filesystem::path path;
    GeneralResultDecode decoded;
};

/// The general result files of a path: the file itself, or every "*.Db" of a folder in name order.
std::vector<JournalFile> readJournal(const std::filesystem::path& fileOrFolder, std::string* error);

/// What the gradebook knows of the test a run belongs to, found by its name in the test base.
struct JournalTest {
    bool found = false;
    int gradingScale = 12;
    std::unique_ptr<TaskTable> table; // the test as it loads now (for the answers in words)
    int taskCount = 0;
};

/// The runs as JSON: {"runs": [...], "complete": bool}; each run has every field of its record,
/// its task percents and answers, the file it came from, and its grade on the test's scale.
Json journalJson(const std::vector<JournalFile>& files);

/// The gradebook: the columns of `export` (file, pupil, class, date, time, mode, grade, percent,
/// time used), then the test, its scale, the score 0..120 and the result file, then per task its
/// percent and the answer. `notes` receives what the reader should know (a test not found).
Sheet journalSheet(const std::vector<JournalFile>& files, std::vector<std::string>& notes);

/// The installation's shift for a general result file: the program folder is the one holding
/// its REZULT folder (the current directory otherwise).
int journalShiftFor(const std::filesystem::path& file);

int journalCommand(const std::vector<std::string>& args);

} // namespace znannia::tool
