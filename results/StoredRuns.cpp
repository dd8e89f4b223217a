/*
 * Turns the bytes of result files into compact run records. Each parse fills a scratch run state
 * and task table that are cleared and used again, while the loaded test's table is only referred
 * to for its points. Modes without task records are graded from the run's totals; for the others
 * the per-task counts are graded and each composed slot gets an answer record. A folder read adds
 * listing, sorting and naming, and turns an unreadable file into a record of its own.
 */
#include "StoredRuns.h"

#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "platform/FileLookup.h"
#include "results/Grading.h"
#include "results/ResultState.h"
#include "run/ModeRules.h"

#include <algorithm>
#include <memory>

namespace znannia {

namespace {

constexpr std::uint8_t kMarkedCode = '1';
constexpr int kMatchingCodeBase = 13; // 13 + the chosen right item; 13 alone: none
constexpr char kEmptyEntry = '_';     // an entry field left empty
constexpr const char* kRezPattern = "*.rez";

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// Copies entries 1..n of a slot array into a list counted from 0, with n kept within
// 0..kTextSlots: for n = 3 the entries 1, 2, 3 land at 0, 1, 2.
std::vector<std::string> texts(const Slots13<std::string>& a, int n) {
    return {a.begin() + 1, a.begin() + 1 + std::clamp(n, 0, kTextSlots)};
}

/// A choice left empty is stored as one blank (completion) or "_" (direct entry).
std::string givenText(const std::string& stored) {
    if (stored == " " || stored == std::string(1, kEmptyEntry)) return {};
    return stored;
}

// The texts come from the task passed in, which has to be the scratch one: parsing puts the
// pupil's own entries there.
StoredTaskAnswer taskAnswer(const TaskRecord& task, const RunState& run, int q, int points, bool answered) {
    StoredTaskAnswer a;
    const auto i = at(q);
    a.format = task.format;
    a.answered = answered;
    a.errorPoints = run.errorPoints[i];
    a.wrongPicks = run.wrongPicks[i];
    a.offered = run.countedPoints[i] != 0 ? run.countedPoints[i] : points;
    // 4 points offered with 1 error point gain 3; with 6 error points the difference of -2 becomes
    // 0. The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    a.gained = std::clamp(a.offered - a.errorPoints, 0, std::max(a.offered, 0));
    const int n = std::clamp(task.itemCount, 0, kTextSlots);
    switch (task.format) {
    case TaskFormat::SingleChoice:
    case TaskFormat::MultipleChoice:
    case TaskFormat::MultipleChoiceCounted:
        a.options = texts(task.options, n);
        for (int k = 1; k <= n; ++k)
            a.marked.push_back(run.answerCodes[i][at(k)] == kMarkedCode);
        break;
    case TaskFormat::DirectEntry:
        a.options = texts(task.options, n);
        for (int k = 1; k <= n; ++k)
            a.given.push_back(givenText(task.rightItems[at(k)]));
        break;
    case TaskFormat::Sequence:
        a.given = texts(task.options, n); // the reader puts the pupil's arrangement there
        break;
    case TaskFormat::Matching: {
        // The right side has one item more than the left: an itemCount of 5 means 4 left items and
        // right items 1..5 to choose from.
        const int left = std::clamp(task.itemCount - 1, 0, kTextSlots - 1);
        a.options = texts(task.options, left);
        for (int k = 1; k <= left; ++k) {
            // Code 15 gives right item 2. Code 13 gives 0, and like a number above left + 1 it
            // adds an empty text, so that `given` stays in step with `options`.
            const int chosen = run.answerCodes[i][at(k)] - kMatchingCodeBase;
            a.given.push_back(chosen >= 1 && chosen <= left + 1 ? task.rightItems[at(chosen)]
                                                                : std::string());
        }
        break;
    }
    case TaskFormat::Restoration:
        // The number of texts follows the length of the stored record, not the task's gap count.
        for (char symbol : task.answerRecord)
            a.given.emplace_back(1, symbol);
        break;
    case TaskFormat::Completion:
        for (int g = 1; g <= std::clamp(task.gapCount, 0, kTextSlots); ++g)
            a.given.push_back(givenText(task.rightItems[at(g)]));
        break;
    }
    return a;
}

/// Reads runs one after another into one scratch state, so a folder of many runs costs one copy
/// of the task table.
class StoredRunReader {
  public:
    // Table and settings are held by reference and must outlive the reader; the scratch table is a
    // full copy that parsing may overwrite.
    StoredRunReader(const TaskTable& table, const TestSettings& settings, int taskCount)
        : m_table(table), m_settings(settings), m_taskCount(taskCount),
          m_scratch(std::make_unique<TaskTable>(table)) {}

    StoredRun read(std::string bytes, const std::string& name);

  private:
    const TaskTable& m_table;
    const TestSettings& m_settings;
    int m_taskCount;
    std::unique_ptr<TaskTable> m_scratch;
    RunState m_run;
    ResultState m_result;
};

StoredRun StoredRunReader::read(std::string bytes, const std::string& name) {
    // Without this, whatever a short or damaged file does not fill would carry over from the run
    // read before it.
    clearForStoredRun(m_run, *m_scratch, m_result);
    const StoredRunRead read = parseInteractiveFile(std::move(bytes), m_run, *m_scratch, m_result, false);
    StoredRun out;
    out.name = name;
    // The status does not end the reading: a damaged file still gets its figures and a grade from
    // what was parsed.
    out.status = read.status;
    out.detail = read.detail;
    out.mode = m_run.mode;
    out.taskCount = m_run.taskCount;
    out.pupilName = m_run.pupilName;
    out.pupilClass = m_run.pupilClass;
    out.date = m_result.date;
    out.time = m_result.time;
    out.elapsedSeconds = m_run.elapsedSeconds;
    out.percentCorrect = PercentCorrect(m_run);
    out.hasTasks = resultRules(m_run.workMode()).storesTaskRecords;

    // The record keeps the stored count unchanged; only the work below uses the limited one, so
    // `tasks` can be shorter than taskCount says.
    const int n = std::clamp(m_run.taskCount, 0, kMaxTasks);
    if (!out.hasTasks) {
        // As the review of the run grades it.
        if (m_run.workMode() != WorkMode::Credit) m_run.creditBest = 1;
        // The score is left in the run state, from which the grade is then taken, so the two calls
        // keep this order.
        ComputeScore120(m_run, *m_scratch, m_settings, ScoreIndexing::Review);
        out.grade = ComputeGrade(m_run, m_settings);
        return out;
    }
    StoredTaskCounts counts;
    counts.errorPoints = m_run.errorPoints;
    counts.wrongPicks = m_run.wrongPicks;
    counts.countedPoints = m_run.countedPoints;
    // Graded against the loaded test's table, not the scratch table the file was parsed into.
    out.grade = StoredRunGrade(counts, n, m_table, m_settings, storedAttemptedPoints(counts, n, m_table));

    std::vector<bool> answered(at(n) + 1, false);
    // `done` goes by place served, the records by composed task. If place 1 served task 3 and
    // done[1] is set, answered[3] becomes true. A served order outside 1..n is skipped instead of
    // being used as an index.
    for (int p = 1; p <= n; ++p) {
        const int q = (*m_scratch)[p].servedOrder;
        if (q >= 1 && q <= n && m_run.done[at(p)]) answered[at(q)] = true;
    }
    for (int q = 1; q <= n; ++q) {
        // A stored run can have more tasks than the loaded test; those beyond it count 0 points
        // unless the run stores a count of its own.
        const int points = q <= m_taskCount ? m_table[q].points : 0;
        out.tasks.push_back(taskAnswer((*m_scratch)[q], m_run, q, points, answered[at(q)]));
    }
    return out;
}

std::string withoutExtension(const std::string& fileName) {
    // Cuts at the last dot, so "A.1.rez" becomes "A.1".
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

} // namespace

StoredRun readStoredRun(std::string bytes, const std::string& name, const TaskTable& table,
                        const TestSettings& settings, int taskCount) {
    return StoredRunReader(table, settings, taskCount).read(std::move(bytes), name);
}

std::vector<StoredRun> ReadStoredRuns(const std::filesystem::path& testFolder, const TaskTable& table,
                                      const TestSettings& settings, int taskCount) {
    const std::filesystem::path folder = resolvePath(testFolder);
    std::vector<std::string> files = listEntries(folder, kRezPattern, EntryKind::Files);
    // Strings compare byte by byte here, so Latin capitals sort before small letters.
    std::sort(files.begin(), files.end());
    StoredRunReader reader(table, settings, taskCount);
    std::vector<StoredRun> runs;
    for (const std::string& file : files) {
        const std::string name = utf8ToCp1251(withoutExtension(file));
        std::string why;
        std::optional<std::string> bytes = readFileBytes(folder / file, &why, kMaxInteractiveFileBytes);
        if (!bytes) {
            // The default figures stay in place, with no tasks, and the loop goes on to the next
            // file.
            StoredRun failed;
            failed.name = name;
            failed.status = StoredRunStatus::CannotOpen;
            failed.detail = why;
            runs.push_back(std::move(failed));
            continue;
        }
        runs.push_back(reader.read(std::move(*bytes), name));
    }
    return runs;
}

} // namespace znannia
