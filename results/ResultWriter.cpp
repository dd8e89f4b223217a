/*
 * Writes the results of a finished run, reads a stored run back, and moves a test's result files
 * aside. Writing settles the file name, grades the run, then produces the interactive, monitoring
 * and general files in that order; a failed output is noted in the outcome and the later ones are
 * still tried. The order matters because the tasks are rearranged in the session between the first
 * file and the second. The writer ends by opening the server link and closing the test, so the
 * test folder is no longer available from the session afterwards.
 */
#include "ResultWriter.h"

#include "content/TestPackage.h"
#include "platform/Cp1251.h"
#include "platform/DataFile.h"
#include "platform/FileLookup.h"
#include "results/GeneralResultFile.h"
#include "results/Grading.h"
#include "results/MonitorFile.h"
#include "results/RunSummary.h"
#include "run/ModeRules.h"
#include "run/RunJournal.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace znannia {

namespace {

constexpr const char* kInteractiveExtension = ".rez";
constexpr const char* kReadExtension = ".Rez";
constexpr const char* kClearedFolderPrefix = "Очищено ";
constexpr int kClearedFolderTries = 99;

} // namespace

std::string resultFailureText(const ResultFailure& failure) {
    return utf8ToCp1251("Помилка запису файлу " + failure.path.filename().string());
}

std::filesystem::path testFolderOf(const Session& session) {
    return session.package.currentFolder;
}

// Moves the values of each slot t to slot servedOrder of t. With orders 2, 3, 1 the values of slot
// 1 go to 2, those of 2 to 3 and those of 3 to 1. servedOrder itself is not changed, so a second
// call would move the values again: call it once per run.
void rearrangeIntoComposedOrder(RunState& run, TaskTable& table) {
    const int n = std::clamp(run.taskCount, 0, kPositions);
    // The moves overlap, so they read from copies; writing in place would destroy a slot that is
    // still to be read. Index 0 of the copies is unused, as tasks count from 1.
    const RunState served = run;
    std::vector<std::int32_t> points(static_cast<std::size_t>(n) + 1);
    std::vector<std::string> answers(static_cast<std::size_t>(n) + 1);
    for (int t = 1; t <= n; ++t) {
        points[static_cast<std::size_t>(t)] = table[t].points;
        answers[static_cast<std::size_t>(t)] = table[t].answerRecord;
    }
    for (int t = 1; t <= n; ++t) {
        const int q = table[t].servedOrder;
        // An order outside 1..n names no slot of this test, so nothing is moved for it.
        if (q < 1 || q > n) continue;
        const auto from = static_cast<std::size_t>(t);
        const auto to = static_cast<std::size_t>(q);
        run.errorPoints[to] = served.errorPoints[from];
        run.wrongPicks[to] = served.wrongPicks[from];
        run.countedPoints[to] = served.countedPoints[from];
        table[q].points = points[from];
        table[q].answerRecord = std::move(answers[from]);
    }
}

WriteOutcome WriteRunResults(Session& session, ResultState& result, DecorSettings& decor, const Clock& clock,
                             ResultServerLink& link) {
    WriteOutcome outcome;
    RunState& run = session.run;
    const WorkMode mode = run.workMode();
    const ResultRules& rules = resultRules(mode);
    const std::filesystem::path folder = testFolderOf(session);

    // The name, tested again just before writing. A stored run is never overwritten.
    bool nameFree = true;
    if (session.resultName.empty() ||
        resultNameInUse(folder, session.resultName, runJournalFileName(session.resultName))) {
        // Without a name a whole new one is made; a name already in use keeps its first character
        // and gets only a new number. An empty string stands for "no free name".
        std::string fresh = (session.resultName.empty()
                                 ? MakeResultName(mode, session.monitoringLetter, folder, session.random)
                                 : RedrawResultNumber(session.resultName[0], folder, session.random))
                                .value_or("");
        nameFree = !fresh.empty();
        // When no name is free the session keeps the old one, and the interactive file is skipped
        // below so that no stored run is overwritten.
        if (nameFree) {
            session.resultName = std::move(fresh);
            outcome.redrawnName = session.resultName;
        }
    }
    // The reset drops what a stored run shown earlier left here, including storedRunShown, so the
    // name must be filled in after it.
    result = ResultState{};
    result.shownName = session.resultName;

    if (modeRules(mode).wrongEndsAttempt)
        outcome.creditBestShown = true;
    else
        run.creditBest = 1;
    session.resultsOnShow = true;
    // Live indexing belongs to the served order, so the grading has to happen before the tasks are
    // rearranged further down.
    ComputeScore120(run, session.tasks, session.settings, ScoreIndexing::Live);
    ComputeGrade(run, session.settings);
    outcome.gradeShown = GradeShown(run, session.settings);
    outcome.gradeSound = GradeSoundName(run, session.settings);

    // One clock reading serves both texts, so date and time cannot fall on different sides of
    // midnight. They and the shuffle flag are set before encoding, because the interactive file is
    // encoded from result.
    const LocalTime now = clock.now();
    result.date = resultDateText(now);
    result.time = resultTimeText(now);
    result.shuffled = session.settings.sorting;
    const auto interactive = resolvePath(folder / (cp1251ToUtf8(result.shownName) + kInteractiveExtension));
    if (!nameFree) {
        outcome.failures.push_back(
            {ResultOutput::InteractiveFile, interactive, "every result name is in use"});
    } else if (FileOutcome written =
                   replaceFileAtomically(interactive, encodeInteractiveFile(run, session.tasks, result));
               !written) {
        outcome.failures.push_back({ResultOutput::InteractiveFile, interactive, written.error});
    } else {
        outcome.written.push_back(ResultOutput::InteractiveFile);
    }

    // The monitoring file; the tasks are in composed order from here on.
    if (rules.storesTaskRecords) {
        // Only after the interactive file has been encoded, which takes the tasks in served order.
        // The monitoring record and the summary for the general file are built from the rearranged
        // values.
        rearrangeIntoComposedOrder(run, session.tasks);
        MonitorRun monitor;
        monitor.fileName = result.shownName;
        monitor.pupilName = run.pupilName;
        monitor.counts.errorPoints = run.errorPoints;
        monitor.counts.wrongPicks = run.wrongPicks;
        monitor.counts.countedPoints = run.countedPoints;
        if (FileOutcome appended = AppendMonitorRecord(folder, monitor, run.taskCount); !appended)
            outcome.failures.push_back(
                {ResultOutput::MonitorFile, resolvePath(folder / kMonitorFileName), appended.error});
        else
            outcome.written.push_back(ResultOutput::MonitorFile);
    }

    // The general result file.
    if (!run.pupilName.empty()) {
        markMissingClass(run);
        // One trailing blank goes, after the other two files have taken the name as entered. A
        // name that is a single blank becomes empty here, and the server link then stays closed
        // for this run.
        if (run.pupilName.back() == ' ') run.pupilName.pop_back();
        if (rules.writesGeneralResult) {
            const std::string name = generalResultFileName(decor.resultFile, result.shownName,
                                                           utf8ToCp1251(session.package.currentTestName));
            std::error_code ec;
            // A failure to create the folder is not reported by itself; the append below decides
            // the outcome.
            std::filesystem::create_directories(generalResultFolder(session.programFolder), ec);
            GeneralResultRun general = summarizeRun(session, result);
            // Changes only the copy for the general file; the score in the run stays as computed.
            if (general.percentCorrect == 0) general.score = 0;
            if (FileOutcome appended =
                    AppendGeneralResult(session.programFolder, name, general, session.install.resultShift);
                !appended)
                outcome.failures.push_back({ResultOutput::GeneralResultFile,
                                            generalResultFilePath(session.programFolder, name),
                                            appended.error});
            else
                outcome.written.push_back(ResultOutput::GeneralResultFile);
        }
    }

    // The link opened for the send at the end of the grade animation, and the test is closed.
    link.openWhenWritten(session, decor);
    // Comes last: everything above works with the folder copied at the start, while testFolderOf
    // gives the no-test folder from here on.
    session.package.currentFolder = kNoTestFolder;
    session.testLoaded = false;
    return outcome;
}

// The name comes from a list entry, so its accelerator marks are removed before it becomes a path.
// The old run is cleared before the file is opened, not after a successful read.
StoredRunRead ReadResultFile(Session& session, ResultState& result, std::string name) {
    name = withoutAccelerators(std::move(name));
    session.resultsOnShow = false;
    clearForStoredRun(session.run, session.tasks, result);
    const auto path = resolvePath(testFolderOf(session) / (cp1251ToUtf8(name) + kReadExtension));
    std::string why;
    auto bytes = readFileBytes(path, &why, kMaxInteractiveFileBytes);
    if (!bytes) return {StoredRunStatus::CannotOpen, why, 0};
    StoredRunRead read = parseInteractiveFile(std::move(*bytes), session.run, session.tasks, result,
                                              session.settings.reviewInComposedOrder);
    // Set for a damaged file too, since the parser may have filled part of the run; only a file
    // that cannot be opened returns earlier.
    result.storedRunShown = true;
    return read;
}

// An empty text means success. For a damaged file the text carries the number of the line where
// reading stopped.
std::string storedRunMessage(const StoredRunRead& read) {
    switch (read.status) {
    case StoredRunStatus::Read:
        return {};
    case StoredRunStatus::CannotOpen:
        return utf8ToCp1251("Ошибка доступа ");
    case StoredRunStatus::Damaged:
        break;
    }
    return utf8ToCp1251("Помилка введення-виведення: рядок " + std::to_string(read.line));
}

// Year first and zero-padded, so the folders sort by time. Dashes replace the colons, which
// Windows does not allow in file names: seven minutes and two seconds past nine becomes 09-07-02.
std::string clearedFolderName(const LocalTime& t) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d-%02d-%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return std::string(kClearedFolderPrefix) + stamp;
}

ClearOutcome ClearResults(const std::filesystem::path& testFolder, const LocalTime& now,
                          const FileMover& move) {
    // The caller may supply its own mover, which must return true only when the file was moved;
    // otherwise a plain rename is used that reports errors as false instead of throwing.
    const FileMover moveFile =
        move ? move : [](const std::filesystem::path& from, const std::filesystem::path& to) {
            std::error_code ec;
            std::filesystem::rename(from, to, ec);
            return !ec;
        };
    ClearOutcome outcome;
    const std::filesystem::path folder = resolvePath(testFolder);
    std::vector<std::string> names;
    for (const char* pattern : {"*.rez", "*.dm"})
        for (std::string& name : listEntries(folder, pattern, EntryKind::Files))
            names.push_back(std::move(name));
    // Returns before a folder is made, so clearing a test without results leaves no empty folder
    // behind.
    if (names.empty()) return outcome;

    // A fresh folder: nothing in it can be overwritten by the files moved in.
    const std::string base = clearedFolderName(now);
    std::error_code ec;
    // Tries the plain name first, then " (2)" up to " (99)", which covers several clearings within
    // one second.
    for (int n = 1; n <= kClearedFolderTries; ++n) {
        const std::string name = n == 1 ? base : base + " (" + std::to_string(n) + ")";
        if (pathExists(folder / name)) continue;
        // False without an error means the folder appeared after the check above, so the next
        // number is tried. A real error ends the loop, as another number would not help.
        if (std::filesystem::create_directory(folder / name, ec)) {
            outcome.folder = folder / name;
            break;
        }
        if (ec) break;
    }
    // ec tells the two causes apart: an error from the system, or all 99 names taken. No file has
    // been touched yet, so every name counts as failed.
    if (outcome.folder.empty()) {
        outcome.folderError = ec ? ec.message() : "every folder name of this moment is taken";
        outcome.failed = std::move(names);
        return outcome;
    }
    // Each file is moved on its own: one that cannot be moved stays in the test folder and does
    // not stop the rest.
    for (std::string& name : names)
        (moveFile(folder / name, outcome.folder / name) ? outcome.moved : outcome.failed)
            .push_back(std::move(name));
    return outcome;
}

// Both parts appear when only some files were moved, and the text is empty when there was nothing
// to move. The folder error can occur only together with failed files.
std::string clearedResultsMessage(const ClearOutcome& outcome) {
    std::string text;
    if (!outcome.moved.empty())
        text = "Результати тесту (файлів: " + std::to_string(outcome.moved.size()) +
               ") перенесено до теки\n" + outcome.folder.string() +
               "\nЩоб відновити їх, перенесіть файли з цієї теки назад до теки тесту.";
    if (!outcome.failed.empty()) {
        if (!text.empty()) text += "\n";
        text += "Не перенесено файлів: " + std::to_string(outcome.failed.size()) +
                "; вони лишилися в теці тесту.";
        if (!outcome.folderError.empty()) text += " Теку для них не створено: " + outcome.folderError + ".";
    }
    return text;
}

} // namespace znannia
