/*
 * Copies the figures of a run from the session and the result state into one flat record, adding
 * the password only where the mode's rules ask for it. The summary takes the pupil's class as it
 * stands, so markMissingClass, which changes the run itself, has to be called before summarizeRun
 * for its substitute to appear.
 */
#include "RunSummary.h"

#include "platform/Cp1251.h"
#include "results/Grading.h"
#include "run/ModeRules.h"

namespace znannia {

void markMissingClass(RunState& run) {
    constexpr const char* kNoClass = " -";
    if (run.pupilClass.empty()) run.pupilClass = kNoClass;
}

std::string passwordText(const Session& session) {
    const int password =
        session.settings.password != 0 ? session.settings.password : session.install.factoryPassword;
    return std::to_string(password);
}

GeneralResultRun summarizeRun(const Session& session, const ResultState& result) {
    const RunState& run = session.run;
    GeneralResultRun summary;
    summary.fileName = result.shownName;
    summary.institution = session.install.institution;
    if (resultRules(run.workMode()).passwordInResult) summary.password = passwordText(session);
    summary.elapsedSeconds = run.elapsedSeconds;
    summary.time = result.time;
    summary.mode = static_cast<std::int32_t>(run.workMode());
    summary.shuffled = result.shuffled;
    summary.pupilName = run.pupilName;
    summary.pupilClass = run.pupilClass;
    summary.date = result.date;
    summary.testName = utf8ToCp1251(session.package.currentTestName);
    summary.percentCorrect = PercentCorrect(run);
    summary.score = run.score120;
    // The count is kept within 0..kPositions, so a negative one gives empty lists and a larger one
    // never indexes past the last slot.
    const int n = run.taskCount < 0 ? 0 : (run.taskCount > kPositions ? kPositions : run.taskCount);
    for (int t = 1; t <= n; ++t) {
        summary.taskPercents.push_back(TaskPercent(run, session.tasks, t));
        summary.answers.push_back(session.tasks[t].answerRecord);
    }
    return summary;
}

} // namespace znannia
