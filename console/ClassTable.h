#pragma once
// The teacher's table of the class: one row per run received, its cells as the console shows
// them (pupil, class, test, mode, grade, percent, time, when), the grade's band for its colour,
// and the table as a spreadsheet file.
#include "console/ResultMessage.h"
#include "results/Grading.h"

#include <array>
#include <string>
#include <vector>

namespace znannia::console {

/// One received run.
struct ClassRow {
    ResultMessage result;
    std::string key;        // runKey(result)
    std::string receivedAt; // "yyyy-MM-dd hh:mm:ss" on the teacher's machine
    std::string sender;     // the pupil's machine, "192.168.1.23"
    int copies = 1;         // messages of this run received (re-sends included)
    bool stored = true;     // false while the database has not taken it yet
};

enum class ClassColumn { Pupil, Class, Test, Mode, Grade, Percent, Time, When };
inline constexpr int kClassColumns = 8;

/// "Учень", "Клас", "Тест", "Режим", "Оцінка", "%", "Час", "Коли".
std::string columnTitle(ClassColumn column);

/// The grade of the run on the teacher's scale (the message carries the 120-point score; its
/// percent is 0 exactly when every point was lost).
int gradeOf(const ResultMessage& result, int gradingScale);

/// The band that colours the grade.
GradeLevel bandOf(const ResultMessage& result, int gradingScale);

/// "m:ss", or "h:mm:ss" from an hour on.
std::string elapsedText(std::int32_t seconds);

/// The cell's text.
std::string cellText(const ClassRow& row, ClassColumn column, int gradingScale);

/// The value a column sorts by: numbers as numbers, "when" by the time the run was written.
std::string sortKey(const ClassRow& row, ClassColumn column, int gradingScale);

/// The rows as a spreadsheet file: UTF-8 with a byte-order mark, ";" between cells (as
/// spreadsheets set up for Ukrainian read them), CR LF; the table's columns, then the score,
/// the institution, the result file's name, the sender and the time it arrived, and the percent
/// of every task.
std::string classCsv(const std::vector<ClassRow>& rows, int gradingScale);

} // namespace znannia::console
