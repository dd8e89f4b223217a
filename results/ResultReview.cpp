/*
 * Decides what the window shows for a stored run and how the user may step through it, and leaves
 * the drawing to the caller. Preparing the display grades the run inside the session first and
 * then reads the figures off it. Stepping, unlocking and the display all depend on the rule tables
 * of the run's mode, so changing the mode changes what they allow. The pupils' names are read
 * apart from the session, from the file headers alone.
 */
#include "ResultReview.h"

#include "platform/DataFile.h"
#include "platform/FileLookup.h"
#include "results/Grading.h"
#include "results/InteractiveResultFile.h"
#include "run/ModeRules.h"

#include <algorithm>

namespace znannia {

namespace {

constexpr const char* kInteractiveExtension = ".rez";
// The header of a stored run lies in its first bytes; a huge file named *.rez is not read whole
// for the name beside it in the list.
constexpr std::size_t kHeaderBytes = 64 * 1024;

// An unreadable file becomes an empty string, so the header parser alone decides whether there is
// a name.
std::string headerBytes(const std::filesystem::path& file) {
    return readDataFileStart(file, kHeaderBytes).bytes.value_or(std::string());
}

int taskCountOf(const Session& s) {
    return std::clamp(s.run.taskCount, 0, kMaxTasks);
}

} // namespace

// The step is clamped before it is used as an index. In a stored run whose slot 1 has servedOrder
// 4, step 1 shows slot 4; an order outside 1..kTaskSlots falls back to the step itself.
int walkThroughSlot(const Session& s, const ResultState& result, int step) {
    const int k = std::clamp(step, 0, kTaskSlots);
    if (!result.storedRunShown) return k;
    const int q = s.tasks[k].servedOrder;
    return q >= 1 && q <= kTaskSlots ? q : k;
}

bool storedRunSteps(WorkMode mode) {
    const ResultRules& results = resultRules(mode);
    return results.storesTaskRecords && !results.reviewLocked && modeRules(mode).walkThrough;
}

StoredRunDisplay PrepareStoredRunDisplay(Session& s, const ResultState& result) {
    StoredRunDisplay d;
    RunState& run = s.run;
    const WorkMode mode = run.workMode();
    const ModeRules& rules = modeRules(mode);
    d.mode = mode;
    d.taskCount = taskCountOf(s);
    d.reachedPetals = std::clamp(result.storedReached, 0, d.taskCount);
    d.skipShown = !resultRules(mode).reviewLocked;
    d.skipActive = storedRunSteps(mode) && run.tasksReached >= 1;
    d.runningResult = runningResultShown(rules, false, false);
    if (rules.wrongEndsAttempt) {
        const int attempts = std::max(1, run.creditAttempt);
        // A stored attempt count below 1 is shown as one attempt, so the disc has at least one
        // part. The second value needs both all tasks reached and no errors.
        d.creditCentre = CreditCentre{attempts, run.tasksReached >= d.taskCount && run.errorTotal == 0};
        d.creditBest = true;
        d.totalPoints = totalPoints(s.tasks, d.taskCount);
    } else {
        run.creditBest = 1;
    }
    // The score comes before the grade, and both before GradeShown and GradeSoundName, which look
    // at the run these calls have updated.
    ComputeScore120(run, s.tasks, s.settings, ScoreIndexing::Review);
    ComputeGrade(run, s.settings);
    d.gradeShown = GradeShown(run, s.settings);
    d.gradeSound = GradeSoundName(run, s.settings);
    d.elapsedSeconds = std::max(0, run.elapsedSeconds);
    return d;
}

std::optional<StoredRunJump> JumpInStoredRun(Session& s, const ResultState& result, int n, bool presenting) {
    RunState& run = s.run;
    // All refusals come before the first change to the run, so a rejected click leaves the session
    // as it was.
    if (!result.storedRunShown || presenting || run.clockRunning || !storedRunSteps(run.workMode()))
        return std::nullopt;
    if (n < 1 || n > taskCountOf(s)) return std::nullopt;
    StoredRunJump jump;
    jump.reachedPetals = std::clamp(result.storedReached, 0, taskCountOf(s));
    run.walkThrough = true;
    run.position = n;
    jump.effects.highlightPetal = n;
    jump.effects.startAnswerTimer = true;
    if (run.skipArmed) jump.effects.skip = SkipPicture::Armed;
    return jump;
}

bool UnlockStoredRun(Session& s) {
    if (!resultRules(s.run.workMode()).reviewLocked) return false;
    s.run.mode = static_cast<std::int32_t>(WorkMode::ControlWork);
    return true;
}

StoredRunPupils ReadStoredRunPupils(const std::filesystem::path& testFolder, const ResultFileCount& files) {
    StoredRunPupils pupils;
    // Entries count from 1, so slot 0 stays empty, and the upper bound keeps a larger count inside
    // the arrays.
    for (int i = 1; i <= std::min(files.count, kMaxCountedResults); ++i) {
        const std::string& prefix = files.prefixes[static_cast<std::size_t>(i)];
        // The file the review opens for this entry: the name's first four characters.
        const auto file = resolvePath(testFolder / (prefix + kInteractiveExtension));
        // Fresh states for each file: the session's own run is untouched, and no name carries over
        // from the file before.
        RunState run;
        ResultState result;
        if (parseStoredRunHeader(headerBytes(file), run, result).status == StoredRunStatus::Read)
            pupils[static_cast<std::size_t>(i)] = run.pupilName;
    }
    return pupils;
}

} // namespace znannia
