/*
 * Turns received results into the class table's titles, cell texts and sort keys, and into a CSV
 * of the whole table. cellText is the common source: sortKey falls back on it for plain text
 * columns and classCsv takes its first columns from it. Grades are not stored but worked out from
 * the score on each call, so callers must pass the same grading scale for display, sorting and
 * export to agree.
 */
#include "console/ClassTable.h"

#include "platform/Csv.h"

#include <algorithm>
#include <cstdio>

namespace znannia::console {
namespace {

constexpr char kSeparator = ';';
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    // Text of spaces alone ends here, since substr would throw on a start of npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// A number that sorts as text: fixed width, negatives first.
std::string sortableNumber(long long value) {
    char buffer[32];
    // The offset makes negatives positive before zero padding: -5 becomes ...0999999999995 and 5
    // becomes ...1000000000005, which compare correctly as text. This holds for values down to
    // minus 10^12, far beyond any int.
    std::snprintf(buffer, sizeof buffer, "%020lld", value + 1'000'000'000'000LL);
    return buffer;
}

/// "dd.mm.yy hh:mm:ss" as "yy.mm.dd hh:mm:ss", so that later sorts after.
std::string writtenOrder(const ResultMessage& r) {
    if (r.date.size() != 8) return r.date + " " + r.time;
    // "05.03.24" gives "240305", followed by the time. A date of any other length is kept as it
    // came.
    return r.date.substr(6, 2) + r.date.substr(3, 2) + r.date.substr(0, 2) + " " + r.time;
}

} // namespace

std::string columnTitle(ClassColumn column) {
    switch (column) {
    case ClassColumn::Pupil:
        return "Учень";
    case ClassColumn::Class:
        return "Клас";
    case ClassColumn::Test:
        return "Тест";
    case ClassColumn::Mode:
        return "Режим";
    case ClassColumn::Grade:
        return "Оцінка";
    case ClassColumn::Percent:
        return "%";
    case ClassColumn::Time:
        return "Час";
    case ClassColumn::When:
        return "Коли";
    }
    return {};
}

int gradeOf(const ResultMessage& result, int gradingScale) {
    // A result with exactly 0 percent correct is passed on as a separate flag, beside the score.
    return gradeOfScore(result.score120, gradingScale, result.percentCorrect == 0);
}

GradeLevel bandOf(const ResultMessage& result, int gradingScale) {
    return GradeBand(gradeOf(result, gradingScale), gradingScale);
}

std::string elapsedText(std::int32_t seconds) {
    // Negative times show as 0:00. Hours appear only from 3600 seconds on: 3725 gives 1:02:05,
    // while 59 gives 0:59.
    seconds = std::max(seconds, 0);
    char buffer[32];
    if (seconds >= 3600)
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%d:%02d", seconds / 60, seconds % 60);
    return buffer;
}

std::string cellText(const ClassRow& row, ClassColumn column, int gradingScale) {
    const ResultMessage& r = row.result;
    switch (column) {
    case ClassColumn::Pupil:
        return trimmed(r.pupil);
    case ClassColumn::Class:
        // A lone dash, with or without spaces around it, shows as an empty cell.
        return trimmed(r.pupilClass) == "-" ? std::string() : trimmed(r.pupilClass);
    case ClassColumn::Test:
        return r.testName;
    case ClassColumn::Mode:
        return modeName(r.mode);
    case ClassColumn::Grade:
        return std::to_string(gradeOf(r, gradingScale));
    case ClassColumn::Percent:
        return std::to_string(r.percentCorrect);
    case ClassColumn::Time:
        return elapsedText(r.elapsedSeconds);
    case ClassColumn::When:
        return r.date + " " + r.time;
    }
    return {};
}

// Keys are meant to be compared as text, so numeric columns need padding: as plain text "100"
// would come before "9", and "10:00" before "9:59". Time uses the raw seconds rather than the
// clamped text of the cell.
std::string sortKey(const ClassRow& row, ClassColumn column, int gradingScale) {
    const ResultMessage& r = row.result;
    switch (column) {
    case ClassColumn::Grade:
        return sortableNumber(gradeOf(r, gradingScale));
    case ClassColumn::Percent:
        return sortableNumber(r.percentCorrect);
    case ClassColumn::Time:
        return sortableNumber(r.elapsedSeconds);
    case ClassColumn::When:
        return writtenOrder(r);
    default:
        return cellText(row, column, gradingScale);
    }
}

std::string classCsv(const std::vector<ClassRow>& rows, int gradingScale) {
    // The longest result sets the number of task columns, so this pass must finish before the
    // header is built. With no rows the CSV is just the header without task columns.
    std::size_t tasks = 0;
    for (const ClassRow& row : rows)
        tasks = std::max(tasks, row.result.taskPercents.size());
    std::vector<std::string> header;
    for (int c = 0; c < kClassColumns; ++c)
        header.push_back(csvText(columnTitle(static_cast<ClassColumn>(c)), kSeparator));
    // These titles must stay in the order in which the row loop adds its cells: score,
    // institution, file name, sender, time received.
    for (const char* title : {"Бал із 120", "Заклад", "Файл результатів", "Комп'ютер", "Отримано"})
        header.push_back(csvText(title, kSeparator));
    for (std::size_t t = 1; t <= tasks; ++t)
        header.push_back(csvText("Завдання " + std::to_string(t) + ", %", kSeparator));
    // The byte order mark lets spreadsheet programs recognise the text as UTF-8.
    std::string out = kByteOrderMark + csvRow(header, kSeparator);
    for (const ClassRow& row : rows) {
        const ResultMessage& r = row.result;
        std::vector<std::string> cells;
        for (int c = 0; c < kClassColumns; ++c) {
            const auto column = static_cast<ClassColumn>(c);
            const std::string text = cellText(row, column, gradingScale);
            const bool number = column == ClassColumn::Grade || column == ClassColumn::Percent;
            // Grade and percent are bare digits from std::to_string and cannot contain the
            // separator, so they skip csvText.
            cells.push_back(number ? text : csvText(text, kSeparator));
        }
        cells.push_back(std::to_string(r.score120));
        for (const std::string* text : {&r.institution, &r.fileName, &row.sender, &row.receivedAt})
            cells.push_back(csvText(*text, kSeparator));
        for (std::size_t t = 0; t < tasks; ++t)
            cells.push_back(t < r.taskPercents.size() ? std::to_string(r.taskPercents[t]) : "");
        out += csvRow(cells, kSeparator);
    }
    return out;
}

} // namespace znannia::console
