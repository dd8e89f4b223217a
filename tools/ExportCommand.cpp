/*
 * Turns the stored runs of one test folder into a table and prints it as CSV or saves it as a
 * workbook. exportTestFolder loads the test first, because its table and settings are needed to
 * read the runs, then sorts the runs and builds the header and the rows. exportCommand parses the
 * arguments, picks the output and prints what went wrong. A test that cannot be loaded ends the
 * export, while an unreadable run only adds a line to the problems.
 */
#include "ExportCommand.h"

#include "AnswerWords.h"
#include "CommandLine.h"
#include "ResultToolSupport.h"
#include "TextTable.h"

#include "platform/Cp1251.h"
#include "results/StoredRuns.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace znannia::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "export TESTDIR [--xlsx FILE]";
constexpr std::size_t kSheetNameLength = 31;

// The order must match the nine cells that exportTestFolder puts at the start of a row; the two
// columns per task follow them.
const char* const kRunColumns[] = {"Файл",  "Учень",  "Клас",     "Дата",          "Час",
                                   "Режим", "Оцінка", "Відсоток", "Витрачений час"};

/// Runs oldest first: by date of writing, then time, then name.
std::tuple<std::string, std::string, std::string> chronologicalKey(const StoredRun& r) {
    const std::string d = fourDigitYear(r.date);
    // Year, month and day in that order make text comparison follow the calendar: "05.09.24"
    // becomes "05.09.2024" and then "20240905". A date of another length is compared as stored.
    const std::string sortable = d.size() == 10 ? d.substr(6, 4) + d.substr(3, 2) + d.substr(0, 2) : d;
    return {sortable, r.time, r.name};
}

} // namespace

std::string fourDigitYear(const std::string& date) {
    // Tests the shape only: eight characters, dots at positions 2 and 5, digits or dots elsewhere.
    // A date with a four-digit year is longer and so comes back unchanged.
    const bool shortForm =
        date.size() == 8 && date[2] == '.' && date[5] == '.' &&
        std::all_of(date.begin(), date.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    return shortForm ? date.substr(0, 6) + "20" + date.substr(6) : date;
}

std::string minutesAndSeconds(int seconds) {
    // A negative time counts as zero. Minutes are not carried into hours: 125 gives "02:05" and
    // 6000 gives "100:00".
    const int s = std::max(seconds, 0);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    return text;
}

ExportReport exportTestFolder(const fs::path& testFolder) {
    ExportReport report;
    Random random;
    random.pin(1);
    const LoadedTest test = loadTestFolder(testFolder, random);
    if (!test.error.empty()) {
        report.error = test.error;
        return report;
    }
    const int n = test.load.taskCount();
    std::vector<StoredRun> runs = ReadStoredRuns(testFolder, *test.table, test.settings, n);
    std::stable_sort(runs.begin(), runs.end(), [](const StoredRun& a, const StoredRun& b) {
        return chronologicalKey(a) < chronologicalKey(b);
    });

    // The run with the most tasks sets the number of task columns.
    std::size_t tasks = 0;
    for (const StoredRun& r : runs)
        tasks = std::max(tasks, r.tasks.size());
    Sheet& sheet = report.sheet;
    sheet.name = cp1251ToUtf8(test.table->title);
    // An XLSX sheet name may hold at most 31 characters; a longer title is dropped, not cut.
    if (characterCount(sheet.name) > kSheetNameLength) sheet.name.clear();
    sheet.header.assign(std::begin(kRunColumns), std::end(kRunColumns));
    for (std::size_t t = 1; t <= tasks; ++t) {
        sheet.header.push_back(std::to_string(t) + ": бали");
        sheet.header.push_back(std::to_string(t) + ": відповідь");
    }
    for (const StoredRun& r : runs) {
        const std::string name = cp1251ToUtf8(r.name);
        // A run that cannot be opened gets no row. A damaged one is also reported but goes on to
        // the row code, so what was read from it is kept.
        if (r.status == StoredRunStatus::CannotOpen) {
            report.problems.push_back(name + ".rez: не вдається прочитати (" + r.detail + ")");
            continue;
        }
        if (r.status == StoredRunStatus::Damaged)
            report.problems.push_back(name + ".rez: файл пошкоджено, у таблиці те, що прочитано (" +
                                      r.detail + ")");
        std::vector<SheetCell> row = {name,
                                      cp1251ToUtf8(r.pupilName),
                                      cp1251ToUtf8(r.pupilClass),
                                      fourDigitYear(r.date),
                                      r.time,
                                      std::string(workModeName(effectiveMode(r.mode))),
                                      SheetCell::of(r.grade),
                                      SheetCell::of(r.percentCorrect),
                                      minutesAndSeconds(r.elapsedSeconds)};
        // Counts to the table's width, not the run's own, and pads with two empty cells per task
        // the run lacks, so that rows stay in line with the header.
        for (std::size_t t = 0; t < tasks; ++t) {
            if (t < r.tasks.size()) {
                row.push_back(SheetCell::of(r.tasks[t].gained));
                row.push_back(answerWords(r.tasks[t]));
            } else {
                row.emplace_back();
                row.emplace_back();
            }
        }
        sheet.rows.push_back(std::move(row));
    }
    return report;
}

int exportCommand(const std::vector<std::string>& args) {
    CommandLine cl = parseCommandLine(args, {"--xlsx"}, 1);
    if (!cl.error.empty()) return refuse("export", cl.error, kUsage);
    const ExportReport report = exportTestFolder(fs::u8path(cl.positional[0]));
    if (!report.error.empty()) {
        std::fprintf(stderr, "%s\n", report.error.c_str());
        return 1;
    }
    if (const auto xlsx = cl.options.find("--xlsx"); xlsx != cl.options.end()) {
        if (const FileOutcome w = writeSheetXlsx(report.sheet, fs::u8path(xlsx->second)); !w) {
            std::fprintf(stderr, "%s: %s\n", xlsx->second.c_str(), w.error.c_str());
            return 1;
        }
        std::printf("%s: %zu запусків\n", xlsx->second.c_str(), report.sheet.rows.size());
    } else {
        const std::string csv = sheetCsv(report.sheet);
        std::fwrite(csv.data(), 1, csv.size(), stdout);
    }
    // Problems go to standard error, which keeps them out of a redirected CSV, and make the exit
    // code 1 although the table has been written.
    for (const std::string& p : report.problems)
        std::fprintf(stderr, "%s\n", p.c_str());
    return report.problems.empty() ? 0 : 1;
}

} // namespace znannia::tool
