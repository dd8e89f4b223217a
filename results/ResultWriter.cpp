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

#include <algorithm>
#include <system_error>

namespace znannia {

namespace {

constexpr const char* kInteractiveExtension = ".rez";
constexpr const char* kReadExtension = ".Rez";

} // namespace

std::string resultFailureText(const ResultFailure& failure) {
    return utf8ToCp1251("Помилка запису файлу " + failure.path.filename().string());
}

std::filesystem::path testFolderOf(const Session& session) {
    return session.package.currentFolder;
}

void rearrangeIntoComposedOrder(RunState& run, TaskTable& table) {
    const int n = std::clamp(run.taskCount, 0, kPositions);
    const RunState served = run;
    std::vector<std::int32_t> points(static_cast<std::size_t>(n) + 1);
    std::vector<std::string> answers(static_cast<std::size_t>(n) + 1);
    for (int t = 1; t <= n; ++t) {
        points[static_cast<std::size_t>(t)] = table[t].points;
        answers[static_cast<std::size_t>(t)] = table[t].answerRecord;
    }
    for (int t = 1; t <= n; ++t) {
        const int q = table[t].servedOrder;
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
    if (session.resultName.empty() || resultNameInUse(folder, session.resultName)) {
        std::string fresh = (session.resultName.empty()
                                 ? MakeResultName(mode, session.monitoringLetter, folder, session.random)
                                 : RedrawResultNumber(session.resultName[0], folder, session.random))
                                .value_or("");
        nameFree = !fresh.empty();
        if (nameFree) {
            session.resultName = std::move(fresh);
            outcome.redrawnName = session.resultName;
        }
    }
    result = ResultState{};
    result.shownName = session.resultName;

    if (modeRules(mode).wrongEndsAttempt)
        outcome.creditBestShown = true;
    else
        run.creditBest = 1;
    session.resultsOnShow = true;
    ComputeScore120(run, session.tasks, session.settings, ScoreIndexing::Live);
    ComputeGrade(run, session.settings);
    outcome.gradeShown = GradeShown(run, session.settings);
    outcome.gradeSound = GradeSoundName(run, session.settings);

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
        if (run.pupilName.back() == ' ') run.pupilName.pop_back();
        if (rules.writesGeneralResult) {
            const std::string name = generalResultFileName(decor.resultFile, result.shownName,
                                                           utf8ToCp1251(session.package.currentTestName));
            std::error_code ec;
            std::filesystem::create_directories(generalResultFolder(session.programFolder), ec);
            GeneralResultRun general = summarizeRun(session, result);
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
    session.package.currentFolder = kNoTestFolder;
    session.testLoaded = false;
    return outcome;
}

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
    result.storedRunShown = true;
    return read;
}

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

ClearOutcome ClearResults(const std::filesystem::path& testFolder, const FileRemover& remove) {
    const FileRemover removeFile = remove ? remove : [](const std::filesystem::path& file) {
        std::error_code ec;
        return std::filesystem::remove(file, ec) && !ec;
    };
    ClearOutcome outcome;
    const std::filesystem::path folder = resolvePath(testFolder);
    for (const char* pattern : {"*.rez", "*.dm"}) {
        for (const std::string& name : listEntries(folder, pattern, EntryKind::Files))
            (removeFile(folder / name) ? outcome.deleted : outcome.failed).push_back(name);
    }
    return outcome;
}

} // namespace znannia
